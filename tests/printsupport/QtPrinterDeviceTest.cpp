/*
 * Checks QtPrinterDevice writing to PDF files: its page and font metrics at 300 units per inch,
 * that the file appears only once endDoc succeeds, that a document dropped through the abort
 * callback or started in a missing folder leaves no file, and where turned label characters land.
 * The page tests read the finished PDF back with the external pdftotext and pdftoppm tools through
 * commandOutput. The label test rasterises the page and finds the device origin from a drawn bar
 * before measuring the ink.
 */
#include "printsupport/QtPrinterDevice.h"

#include "printing/SignaturLabels.h"

#include "tests/support/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace katalox;
using katalox::testing::commandOutput;
using katalox::testing::pdfPageCount;

TEST(QtPrinterDevice, MetricsAtThreeHundredUnitsPerInch) {
    // No document is started on this device, so the path is never written.
    const auto device = QtPrinterDevice::toPdfFile("/tmp/unused.pdf", QPageSize(QPageSize::A4));
    const PhysicalPageSize page = device->physicalPageSize();
    // A4 as 595 x 842 points at 300 per inch.
    EXPECT_EQ(page.x, 2479);
    EXPECT_EQ(page.y, 3508);
    const TextMetrics tm = device->textMetrics();
    EXPECT_EQ(tm.height, 50);
    EXPECT_EQ(tm.externalLeading, 0);
    EXPECT_EQ(tm.aveCharWidth, 30);

    const LogicalFont label = labelFont();
    const QFont font = device->fontFor(label);
    // The label face is expected to resolve to bold Liberation Sans on the test system.
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(font.bold());
    device->selectFont(label);
    EXPECT_EQ(device->textMetrics().height, 100);
    // The average width of the rendered font is allowed to be one unit off.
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
    // Nothing is on disk before endDoc, and afterwards only the PDF itself remains, with no hidden
    // or leftover files.
    EXPECT_FALSE(QFile::exists(path)); // only the finished document appears
    ASSERT_TRUE(device->endDoc());

    EXPECT_EQ(pdfPageCount(path.toStdString()), 2);
    const std::string text =
        commandOutput("pdftotext -enc UTF-8 '" + path.toStdString() + "' - 2>/dev/null");
    EXPECT_NE(text.find("Neu eingefügte Werk-Signaturen"), std::string::npos) << text;
    EXPECT_NE(text.find("Seite zwei"), std::string::npos);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("bericht.pdf")});
}

TEST(QtPrinterDevice, DroppedDocumentLeavesNoFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("abbruch.pdf");
    const auto device = QtPrinterDevice::toPdfFile(path, QPageSize(QPageSize::A4));
    bool goOn = true;
    // Once the callback returns false, endPage fails and the document is marked dropped. Later
    // drawing and endDoc then fail without writing anything.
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
    EXPECT_FALSE(device->startDoc("BUCHWART  V 2.2"));
}

TEST(QtPrinterDevice, TurnedLabelCharactersStandRightOfAndAboveTheirPoint) {
    QTemporaryDir dir;
    const QString path = dir.filePath("etikett.pdf");
    const auto device = QtPrinterDevice::toPdfFile(path, QPageSize(QPageSize::A4));
    const LogicalFont label = labelFont();
    const int x0 = 800;
    const int y0 = 1000;
    ASSERT_TRUE(device->startDoc("BUCHWART  V 2.2"));
    ASSERT_TRUE(device->startPage());
    // A bar of lines to find the device's origin on the rendered page.
    for (int y = 200; y < 210; ++y)
        device->drawLine(100, y, 300, y);
    device->selectFont(label);
    for (int j = 0; j < 4; ++j)
        device->textOut(x0 + 100 * j, y0, std::string(1, "RO-7"[j]));
    device->selectDefaultFont();
    ASSERT_TRUE(device->endPage());
    ASSERT_TRUE(device->endDoc());

    // Rendered at 300 per inch, one pixel is one device unit.
    const QString png = dir.filePath("etikett");
    commandOutput("pdftoppm -r 300 -gray -png -singlefile '" + path.toStdString() + "' '" +
                  png.toStdString() + "'");
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    // Thin lines come out gray.
    const auto inked = [&](int x, int y) { return qGray(page.pixel(x, y)) < 240; };
    // The bar's top-left corner is the device point (100, 200).
    QPoint mark(-1, -1);
    // Scans rows from the top and stops at the first inked pixel found within the 600 by 600
    // corner of the page.
    for (int y = 0; y < 600 && mark.x() < 0; ++y)
        for (int x = 0; x < 600; ++x)
            if (inked(x, y)) {
                mark = QPoint(x, y);
                break;
            }
    ASSERT_GE(mark.x(), 0);
    const QPoint origin = mark - QPoint(100, 200);
    // The ink of the label, in device units.
    QRect ink;
    // The search box reaches 100 left and 600 right of x0, and 200 above and below y0, which is
    // wide enough for the label turned either way.
    for (int y = origin.y() + y0 - 200; y < origin.y() + y0 + 200; ++y)
        for (int x = origin.x() + x0 - 100; x < origin.x() + x0 + 600; ++x)
            if (dark(x, y))
                ink |= QRect(x - origin.x(), y - origin.y(), 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    // Four characters side by side to the right of x0, 100 apart, each turned
    // so that it rises from y0 by about its width of 50.
    EXPECT_GE(ink.left(), x0);
    EXPECT_LE(ink.right(), x0 + 400);
    EXPECT_GT(ink.width(), 300);
    EXPECT_LE(ink.bottom(), y0 + 2);
    EXPECT_GE(ink.top(), y0 - 60);
    EXPECT_GT(ink.height(), 30);
}
