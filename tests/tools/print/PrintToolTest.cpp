// kxtool print draws what the window draws: the same printouts through the
// same renderer, checked call by call on the recording printer and pixel by
// pixel on the PDF pages that the real programs write.
#include "tools/kxtool/print/PrintTool.h"

#include "core/Search.h"
#include "platform/DefaultPrinter.h"
#include "printing/ListPrintouts.h"
#include "printing/SignaturLabels.h"
#include "printing/WorkReports.h"
#include "tests/support/RecordingPrinterDevice.h"

#include "tests/printing/PrintTestSupport.h"
#include "tests/support/PdfTools.h"
#include "tests/tools/PrintFixture.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <tuple>

using namespace katalox;
using namespace katalox::testing;

namespace katalox {
// Recorded calls compare by everything the device was told.
bool operator==(const PrintCall& a, const PrintCall& b) {
    return std::tie(a.kind, a.x, a.y, a.x2, a.y2, a.text, a.escapement, a.labelFont) ==
           std::tie(b.kind, b.x, b.y, b.x2, b.y2, b.text, b.escapement, b.labelFont);
}
void PrintTo(const PrintCall& c, std::ostream* os) {
    *os << "{kind " << static_cast<int>(c.kind) << " (" << c.x << ", " << c.y << ") \"" << c.text
        << "\"" << (c.labelFont ? " label" : "") << "}";
}
} // namespace katalox

namespace {

using Calls = std::vector<PrintCall>;

// What kxtool print drew, on a recording printer.
struct ToolRun {
    int code = -1;
    std::string err;
    Calls calls;
};

ToolRun runTool(const kxtool::Args& args) {
    ToolRun run;
    std::ostringstream out, err;
    kxtool::Io io{out, err};
    kxtool::PrintTool tool(io);
    run.code = tool.prepare(args);
    if (run.code == 0)
        run.code = tool.print([&run](const kxtool::PrintRequest&, kxtool::PrintError&) {
            auto device = std::make_unique<RecordingPrinterDevice>();
            device->setSink([&run](const PrintCall& c) { run.calls.push_back(c); });
            return device;
        });
    run.err = err.str();
    return run;
}

// What the window's printout drew on a recording printer.
Calls windowCalls(const std::function<PrintOutcome(const PrintContext&)>& printout) {
    Calls calls;
    PrintContext context;
    context.beep = [] {};
    context.openPrinter = [&calls]() -> std::unique_ptr<PrinterDevice> {
        auto device = std::make_unique<RecordingPrinterDevice>();
        device->setSink([&calls](const PrintCall& c) { calls.push_back(c); });
        return device;
    };
    EXPECT_EQ(printout(context), PrintOutcome::Finished);
    return calls;
}

Library loadFixture(const PrintFixture& fixture) {
    std::ostringstream out, err;
    kxtool::Io io{out, err};
    Library library;
    PosixFileSystem fs;
    EXPECT_TRUE(kxtool::loadPair(fixture.works(), library, io, fs)) << err.str();
    return library;
}

// The window's label printout cut into its pieces: the heading of a page, each
// label (font, characters, default font) and the foot of a page.
struct LabelPieces {
    Calls start;   // StartDoc
    Calls heading; // StartPage and the heading texts
    std::vector<Calls> labels;
    Calls foot; // the page foot up to EndPage
    Calls end;  // EndDoc
};

LabelPieces cutOnePage(const Calls& calls) {
    LabelPieces pieces;
    enum { Start, Heading, Labels, Foot, End } at = Start;
    for (const PrintCall& c : calls) {
        if (c.kind == PrintCall::Kind::StartPage)
            at = Heading;
        if (c.kind == PrintCall::Kind::SelectFont) {
            at = Labels;
            pieces.labels.emplace_back();
        }
        if (at == Labels && !c.labelFont && c.kind == PrintCall::Kind::TextOut)
            at = Foot;
        if (c.kind == PrintCall::Kind::EndDoc)
            at = End;
        switch (at) {
        case Start:
            pieces.start.push_back(c);
            break;
        case Heading:
            pieces.heading.push_back(c);
            break;
        case Labels:
            pieces.labels.back().push_back(c);
            break;
        case Foot:
            pieces.foot.push_back(c);
            break;
        case End:
            pieces.end.push_back(c);
            break;
        }
    }
    return pieces;
}

// The label printout with the first `skip` places of the first sheet empty,
// made from the window's one-page printout: the same calls, every label moved
// `skip` places on, a new page (heading, foot with its number) every ten places.
Calls shiftedLabels(const LabelPieces& window, int skip) {
    Calls out = window.start;
    int page = 1;
    auto endPage = [&] {
        for (PrintCall c : window.foot) {
            if (c.kind == PrintCall::Kind::TextOut && c.text == "1")
                c.text = std::to_string(page);
            out.push_back(c);
        }
    };
    out.insert(out.end(), window.heading.begin(), window.heading.end());
    for (std::size_t i = 0; i < window.labels.size(); ++i) {
        const int place = static_cast<int>(i) + skip;
        if (place % 10 == 0 && place > 0) {
            endPage();
            ++page;
            out.insert(out.end(), window.heading.begin(), window.heading.end());
        }
        for (PrintCall c : window.labels[i]) {
            if (c.kind == PrintCall::Kind::TextOut)
                c.y += 280 * (place % 10 - static_cast<int>(i));
            out.push_back(c);
        }
    }
    endPage();
    out.insert(out.end(), window.end.begin(), window.end.end());
    return out;
}

const char* const kNine[] = {"RO-1", "RO-2", "RO-3", "RO-4", "RO-6", "RO-7", "RO-8", "RO-9"};

SortedTextCollection windowNewSignatures() {
    SortedTextCollection list;
    for (const char* s : kNine)
        list.insert(s);
    return list;
}

} // namespace

TEST(PrintTool, LabelsFromPlaceFourAreTheWindowsLabelsThreePlacesOn) {
    const PrintFixture fixture;
    const SortedTextCollection list = windowNewSignatures();
    const Calls window =
        windowCalls([&](const PrintContext& c) { return printNewSignaturLabels(c, list); });
    const LabelPieces pieces = cutOnePage(window);
    ASSERT_EQ(pieces.labels.size(), 8u);
    ASSERT_EQ(countKind(window, PrintCall::Kind::StartPage), 1);

    const ToolRun tool =
        runTool({fixture.works(), "--labels", "RO-1..RO-9", "--start", "4", "--pdf", "unused.pdf"});
    ASSERT_EQ(tool.code, 0) << tool.err;
    EXPECT_EQ(tool.err, "");
    // Places 4 to 10 of the first sheet, the eighth label on the second.
    EXPECT_EQ(countKind(tool.calls, PrintCall::Kind::StartPage), 2);
    EXPECT_EQ(tool.calls, shiftedLabels(pieces, 3));
    // The shift is real: the first label stands on the fourth place.
    const auto first = std::find_if(tool.calls.begin(), tool.calls.end(), [](const PrintCall& c) {
        return c.kind == PrintCall::Kind::TextOut && c.labelFont;
    });
    ASSERT_NE(first, tool.calls.end());
    EXPECT_EQ(first->y, 280 * 3 + 500);
    EXPECT_EQ(first->text, "R");
}

TEST(PrintTool, LabelsFromPlaceOneAreTheWindowsLabels) {
    const PrintFixture fixture;
    const SortedTextCollection list = windowNewSignatures();
    const ToolRun tool = runTool({fixture.works(), "--labels", "RO-1..RO-9", "--printer"});
    ASSERT_EQ(tool.code, 0) << tool.err;
    EXPECT_EQ(tool.calls,
              windowCalls([&](const PrintContext& c) { return printNewSignaturLabels(c, list); }));
}

TEST(PrintTool, EveryPlaceOfTheSheetCanComeFirst) {
    const PrintFixture fixture;
    const SortedTextCollection list = windowNewSignatures();
    const LabelPieces pieces = cutOnePage(
        windowCalls([&](const PrintContext& c) { return printNewSignaturLabels(c, list); }));
    for (int start = 1; start <= 10; ++start) {
        const ToolRun tool = runTool({fixture.works(), "--labels", "RO-1..RO-9", "--start",
                                      std::to_string(start), "--printer"});
        ASSERT_EQ(tool.code, 0) << tool.err;
        EXPECT_EQ(tool.calls, shiftedLabels(pieces, start - 1)) << "--start " << start;
    }
}

// Each report and list of kxtool print is the window's printout of the same works.
TEST(PrintTool, ReportsAndListsAreTheWindowsPrintouts) {
    const PrintFixture fixture;
    Library library = loadFixture(fixture);
    Suchattribute gedicht;
    gedicht.clear();
    setCriterion(gedicht.Schlagwort1, "Gedicht");
    Suchergebnis found;
    searchCatalogue(library, gedicht, found);
    ASSERT_EQ(found.count(), 3);
    WorkRecord ro4;
    ASSERT_EQ(library.catalogue.findWorkBySignatur("RO-4", ro4), Status::Ok);

    struct Case {
        kxtool::Args args;
        std::function<PrintOutcome(const PrintContext&)> window;
    };
    std::vector<Case> all = {
        {{"--report", "library"},
         [&](const PrintContext& c) { return printLibraryReport(c, library); }},
        {{"--report", "found", "--schlagwort1", "Gedicht"},
         [&](const PrintContext& c) {
             return printFoundWorksReport(c, library, found.werkpositionen());
         }},
        {{"--report", "work", "RO-4"},
         [&](const PrintContext& c) {
             return printWorkReport(c, ro4, library.shelves, kTitleCurrentWork);
         }},
    };
    for (const auto& [name, kind] :
         {std::pair{"autoren", Listenart::Autoren}, std::pair{"titel", Listenart::Titel},
          std::pair{"verlag", Listenart::Verlag}, std::pair{"schlagworte", Listenart::Schlagworte},
          std::pair{"herausgeber", Listenart::Herausgeber},
          std::pair{"regale", Listenart::Regale}}) {
        // A copy: clang 14 cannot capture a structured binding.
        const Listenart listKind = kind;
        all.push_back({{"--list", name}, [&library, kind = listKind](const PrintContext& c) {
                           Indexliste list;
                           fillIndexList(kind, library, list);
                           return printIndexList(c, list, indexListTitle(kind));
                       }});
    }
    for (const Case& c : all) {
        kxtool::Args args{fixture.works(), "--printer", "etiketten"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun tool = runTool(args);
        ASSERT_EQ(tool.code, 0) << c.args[1] << ": " << tool.err;
        const Calls window = windowCalls(c.window);
        EXPECT_GT(countKind(window, PrintCall::Kind::TextOut), 10) << c.args[1];
        EXPECT_EQ(tool.calls, window) << c.args[0] << " " << c.args[1];
    }
}

TEST(PrintTool, PrinterThatCannotBeMadeIsOneLineAndNothingIsDrawn) {
    const PrintFixture fixture;
    std::ostringstream out, err;
    kxtool::Io io{out, err};
    kxtool::PrintTool tool(io);
    ASSERT_EQ(tool.prepare({fixture.works(), "--labels", "RO-1", "--printer", "keine"}), 0);
    int opened = 0;
    EXPECT_EQ(tool.print([&](const kxtool::PrintRequest& r,
                             kxtool::PrintError& e) -> std::unique_ptr<PrinterDevice> {
        ++opened;
        EXPECT_EQ(r.queue, "keine");
        e = {1, "no print queue is called \"keine\""};
        return nullptr;
    }),
              1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(err.str(), "kxtool: no print queue is called \"keine\"\n");
}

TEST(PrintTool, OutputsAreThePdfFileTheDefaultQueueOrTheNamedQueue) {
    const PrintFixture fixture;
    auto requestOf = [&fixture](const std::vector<std::string>& output) {
        std::ostringstream out, err;
        kxtool::Io io{out, err};
        kxtool::PreparedPrint prepared;
        kxtool::Args args{fixture.works(), "--list", "titel"};
        args.insert(args.end(), output.begin(), output.end());
        EXPECT_EQ(prepared.prepare(args, io), 0) << err.str();
        return prepared.request();
    };
    kxtool::PrintError error;
    // A folder that does not exist cannot take the PDF: the document does not start.
    auto device =
        kxtool::PrintTool::openPrinterOf(requestOf({"--pdf", fixture.file("none/x.pdf")}), error);
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->startDoc(kDocumentName));
    // No default queue: the profile is empty.
    const kxtool::PrintRequest byDefault = requestOf({"--printer"});
    const ScopedPrinterProfile noDefault("");
    EXPECT_EQ(kxtool::PrintTool::openPrinterOf(byDefault, error), nullptr);
    EXPECT_NE(error.message.find("no default print queue"), std::string::npos) << error.message;
    // The default printer as the window finds it: here a PDF driver.
    const std::string defaultPdf = fixture.file("default.pdf");
    const ScopedPrinterProfile pdfDefault("Datei,PDF," + defaultPdf);
    EXPECT_NE(kxtool::PrintTool::openPrinterOf(byDefault, error), nullptr);
}

// The real programs: kxtool starts kxtool-print, which writes the PDF; its
// pages are the window's PDF pages with the labels three places on.
TEST(PrintTool, PdfOfLabelsFromPlaceFourIsTheWindowsPdfToThePixel) {
    const PrintFixture fixture;
    const std::string dir = fixture.file("");
    const std::string toolPdf = fixture.file("kxtool.pdf");
    const std::string windowPdf = fixture.file("window.pdf");
    const std::string command = std::string(KXTOOL_BINARY) + " print '" + fixture.works() +
                                "' --labels RO-1..RO-9 --start 4 --pdf '" + toolPdf + "' 2>&1";
    const std::string said = commandOutput(command);
    EXPECT_EQ(said, "");
    ASSERT_EQ(pdfPageCount(toolPdf), 2) << said;
    {
        const ScopedPrinterProfile profile("Datei,PDF," + windowPdf);
        PrintContext context;
        context.beep = [] {};
        ASSERT_EQ(printNewSignaturLabels(context, windowNewSignatures()), PrintOutcome::Finished);
    }
    ASSERT_EQ(pdfPageCount(windowPdf), 1);
    // The job carries the window's document name.
    EXPECT_NE(commandOutput("pdfinfo '" + toolPdf + "'").find("BUCHWART  V 2.2"),
              std::string::npos);

    // 300 pixels per inch: one pixel per device unit.
    commandOutput("pdftoppm -r 300 -png '" + toolPdf + "' '" + dir + "/kxtool'");
    commandOutput("pdftoppm -r 300 -png '" + windowPdf + "' '" + dir + "/window'");
    const QImage tool1(QString::fromStdString(dir + "/kxtool-1.png"));
    const QImage tool2(QString::fromStdString(dir + "/kxtool-2.png"));
    const QImage window(QString::fromStdString(dir + "/window-1.png"));
    ASSERT_FALSE(tool1.isNull());
    ASSERT_FALSE(tool2.isNull());
    ASSERT_EQ(tool1.size(), window.size());
    const QImage white = [&] {
        QImage w(window.size(), window.format());
        w.fill(Qt::white);
        return w;
    }();
    // The number of pixels that differ between rows [from, from + height) of
    // a and [to, to + height) of b.
    auto differing = [](const QImage& a, int from, const QImage& b, int to, int height) {
        const QImage x = a.copy(0, from, a.width(), height).convertToFormat(QImage::Format_RGB32);
        const QImage y = b.copy(0, to, b.width(), height).convertToFormat(QImage::Format_RGB32);
        int differ = 0;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < x.width(); ++c)
                differ += x.pixel(c, r) != y.pixel(c, r);
        return differ;
    };
    // A label stands in the band of its place, 280 units from 400 + 280 k on
    // (its characters reach from some units above 500 + 280 k to below it);
    // the heading ends above the first band.
    auto band = [](int place) { return 400 + 280 * place; };
    EXPECT_EQ(differing(window, 0, tool1, 0, band(0)), 0) << "heading";
    EXPECT_EQ(differing(white, band(0), tool1, band(0), band(3) - band(0)), 0) << "empty places";
    EXPECT_EQ(differing(window, band(0), tool1, band(3), band(10) - band(3)), 0) << "labels 1-7";
    EXPECT_GT(differing(white, band(0), window, band(0), band(7) - band(0)), 10000);
    EXPECT_EQ(differing(window, band(10), tool1, band(10), window.height() - band(10)), 0)
        << "foot";
    EXPECT_EQ(differing(window, 0, tool2, 0, band(0)), 0) << "heading, page 2";
    EXPECT_EQ(differing(window, band(7), tool2, band(0), band(1) - band(0)), 0) << "label 8";
    EXPECT_EQ(differing(white, band(1), tool2, band(1), band(10) - band(1)), 0);
    // For a person to look at.
    const QString shots = QStringLiteral(KATALOX_SCREENSHOT_DIR);
    QDir().mkpath(shots);
    tool1.scaled(tool1.size() / 3).save(shots + QStringLiteral("/kxtool-labels-start4-1.png"));
    tool2.scaled(tool2.size() / 3).save(shots + QStringLiteral("/kxtool-labels-start4-2.png"));
    window.scaled(window.size() / 3).save(shots + QStringLiteral("/window-labels-1.png"));
}

TEST(PrintTool, RealProgramRefusesWithOneLineAndWritesNothing) {
    const PrintFixture fixture;
    const std::string pdf = fixture.file("x.pdf");
    struct Case {
        std::string args;
        int code;
        std::string said;
    };
    const std::string works = "'" + fixture.works() + "'";
    for (const Case& c : std::vector<Case>{
             {works + " --labels RO-5 --pdf " + pdf, 1,
              "kxtool: no work has the call number \"RO-5\"\n"},
             {works + " --labels RO-1 --start 11 --pdf " + pdf, 2,
              "kxtool: print: --start \"11\": the first free place of a sheet is one of 1 to 10 "
              "(kxtool help print shows the usage)\n"},
             {works + " --labels RO-1 --pdf " + fixture.file("none/x.pdf"), 1,
              "kxtool: cannot start the document on \"" + fixture.file("none/x.pdf") + "\"\n"},
         }) {
        const std::string said = commandOutput(std::string(KXTOOL_BINARY) + " print " + c.args +
                                               " 2>&1; echo \"exit $?\"");
        EXPECT_EQ(said, c.said + "exit " + std::to_string(c.code) + "\n") << c.args;
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}
