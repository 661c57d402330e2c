/*
 * Tests the printer profile text, the default printer opened from it, and QtPrinterDevice writing
 * PDF files at 300 units per inch. The PDFs are checked with poppler's pdfinfo and pdftotext, run
 * as shell commands whose output run() collects.
 */
#include "DefaultPrinter.h"
#include "QtPrinterDevice.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace katalox;

namespace {

// Output of a command (poppler's pdfinfo and pdftotext).
std::string run(const std::string& command) {
    std::string out;
    // When popen fails the output stays empty; otherwise it is read in 4096-byte blocks until
    // fread gives 0 at the end of the command's output.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

int pdfPages(const QString& path) {
    // pdfinfo's errors are discarded, so a missing file or tool gives output without "Pages:", and
    // so -1.
    const std::string info = run("pdfinfo '" + path.toStdString() + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    // std::stoi skips the spaces after "Pages:" and stops at the line's end, so "Pages:
    // 2" gives 2.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

} // namespace

TEST(PrinterProfile, SplitsAtTheFirstTwoCommas) {
    struct Case {
        std::string text;
        bool valid;
        PrinterProfile expected;
    };
    // Only the first two commas split: the rest, commas included, is the port, no field is
    // trimmed, empty fields count, and fewer than two commas give no profile.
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
    // A device opens only for the PDF driver with a port: no port, the LPTDRV driver or a CUPS
    // queue that does not exist all give none.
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

TEST(QtPrinterDevice, MetricsAtThreeHundredUnitsPerInch) {
    const auto device = QtPrinterDevice::toPdfFile("/tmp/unused.pdf", QPageSize(QPageSize::A4));
    const PhysicalPageSize page = device->physicalPageSize();
    // A4 as 595 x 842 points at 300 per inch.
    EXPECT_EQ(page.x, 2479);
    EXPECT_EQ(page.y, 3508);
    // With no font selected the metrics are those of the default font: 50 high, 30 wide on
    // average.
    const TextMetrics tm = device->textMetrics();
    EXPECT_EQ(tm.height, 50);
    EXPECT_EQ(tm.externalLeading, 0);
    EXPECT_EQ(tm.aveCharWidth, 30);

    LogicalFont label;
    label.height = 100;
    label.width = 50;
    label.escapement = 900;
    label.weight = 700;
    label.pitchAndFamily = 0x22;
    label.faceName = "Arial";
    // The label names Arial; fontFor answers with Liberation Sans, bold for this weight.
    const QFont font = device->fontFor(label);
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(font.bold());
    // Selecting the label makes the metrics follow its height of 100 and its width of 50, within
    // one unit; selectDefaultFont brings back the width of 30.
    device->selectFont(label);
    EXPECT_EQ(device->textMetrics().height, 100);
    EXPECT_NEAR(device->textMetrics().aveCharWidth, 50, 1);
    device->selectDefaultFont();
    EXPECT_EQ(device->textMetrics().aveCharWidth, 30);
}

TEST(QtPrinterDevice, WritesThePagesToThePdfFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bericht.pdf");
    const auto device = QtPrinterDevice::toPdfFile(path, QPageSize(QPageSize::A4));
    ASSERT_TRUE(device->startDoc("BUCHWART  V 2.2"));
    ASSERT_TRUE(device->startPage());
    device->textOut(100, 100, "Neu eingef\xFCgte Werk-Signaturen");
    device->drawLine(100, 200, 2000, 200);
    ASSERT_TRUE(device->endPage());
    ASSERT_TRUE(device->startPage());
    device->textOut(100, 100, "Seite zwei");
    ASSERT_TRUE(device->endPage());
    EXPECT_FALSE(QFile::exists(path)); // only the finished document appears
    ASSERT_TRUE(device->endDoc());

    EXPECT_EQ(pdfPages(path), 2);
    const std::string text = run("pdftotext -enc UTF-8 '" + path.toStdString() + "' - 2>/dev/null");
    // The byte \xFC in the text given to textOut must come out as ü in pdftotext's UTF-8 output.
    EXPECT_NE(text.find("Neu eingefügte Werk-Signaturen"), std::string::npos) << text;
    EXPECT_NE(text.find("Seite zwei"), std::string::npos);
    // After endDoc the folder holds the PDF alone, hidden files counted, so nothing else written
    // on the way is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("bericht.pdf")});
}

TEST(QtPrinterDevice, DroppedDocumentLeavesNoFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("abbruch.pdf");
    const auto device = QtPrinterDevice::toPdfFile(path, QPageSize(QPageSize::A4));
    bool goOn = true;
    // Once the abort procedure answers false, endPage fails, the document counts as dropped,
    // endDoc fails too and no file is left in the folder.
    device->setAbortProc([&] { return goOn; });
    ASSERT_TRUE(device->startDoc("BUCHWART  V 2.2"));
    ASSERT_TRUE(device->startPage());
    device->textOut(100, 100, "Seite eins");
    goOn = false;
    EXPECT_FALSE(device->endPage());
    EXPECT_TRUE(device->documentDropped());
    device->textOut(100, 100, "nach dem Abbruch");
    EXPECT_FALSE(device->endDoc());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(QtPrinterDevice, DocumentCannotStartInAMissingFolder) {
    const auto device =
        QtPrinterDevice::toPdfFile("/nonexistent-katalox/x.pdf", QPageSize(QPageSize::A4));
    // startDoc fails when the file's folder does not exist.
    EXPECT_FALSE(device->startDoc("BUCHWART  V 2.2"));
}
