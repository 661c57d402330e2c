/*
 * Tests parsePrinterProfile on texts split at their first two commas, and openDefaultPrinter
 * against the profile text each case sets.
 */
#include "platform/DefaultPrinter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace katalox;

TEST(PrinterProfile, SplitsAtTheFirstTwoCommas) {
    struct Case {
        std::string text;
        bool valid;
        PrinterProfile expected;
    };
    // The port takes everything after the second comma, commas included; spaces stay, ",," gives
    // three empty fields, and fewer than two commas give no profile.
    const std::vector<Case> cases{
        {"PCL Printer,PCLDRV,LPT1:", true, {"PCL Printer", "PCLDRV", "LPT1:"}},
        {"q,CUPS,ipp://host/a,b", true, {"q", "CUPS", "ipp://host/a,b"}},
        {" q , PDF , /tmp/x.pdf", true, {" q ", " PDF ", " /tmp/x.pdf"}},
        {",,", true, {"", "", ""}},
        {"", false, {}},
        {"Drucker", false, {}},
        {"Drucker,PDF", false, {}},
    };
    for (const Case& c : cases) {
        const auto p = parsePrinterProfile(c.text);
        ASSERT_EQ(p.has_value(), c.valid) << c.text;
        if (p) {
            EXPECT_EQ(p->device, c.expected.device) << c.text;
            EXPECT_EQ(p->driver, c.expected.driver) << c.text;
            EXPECT_EQ(p->port, c.expected.port) << c.text;
        }
    }
}

TEST(PrinterProfile, DefaultPrinterFollowsTheProfileText) {
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("out.pdf").toStdString();
    struct Case {
        std::string text;
        bool device;
    };
    // Only "Datei,PDF," followed by a file path opens a device: an empty port, the LPTDRV driver
    // or a CUPS queue that does not exist give none.
    const std::vector<Case> cases{
        {"", false},
        {"Datei,PDF", false},
        {"Datei,PDF,", false},
        {"Datei,LPTDRV," + pdf, false},
        {"katalox-no-such-queue,CUPS,cups-pdf:/", false},
        {"Datei,PDF," + pdf, true},
    };
    for (const Case& c : cases) {
        ScopedPrinterProfile profile(c.text);
        EXPECT_EQ(readPrinterProfile(), c.text);
        EXPECT_EQ(openDefaultPrinter() != nullptr, c.device) << c.text;
    }
}
