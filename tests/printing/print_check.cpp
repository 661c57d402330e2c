// Prints one printout of made-up data on the default printer, for the real
// printing test and for looking at the pages:
//   print_check [--profile "device,driver,port"] library N | labels N | label | list N | work
// Exit code 0 when the document was handed to the printer.
#include "platform/DefaultPrinter.h"
#include "printing/ListPrintouts.h"
#include "printing/SignaturLabels.h"
#include "printing/WorkReports.h"
#include "widgets/MessageBox.h"

#include "tests/printing/PrintSamples.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

using namespace katalox;

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // No one is there to answer a message box: it goes to stderr.
    setMessageResponder([](const MessageRequest& request) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.caption), qPrintable(request.text));
        return MessageAnswer::Ok;
    });
    int a = 1;
    std::optional<ScopedPrinterProfile> profile;
    if (a + 1 < argc && std::string(argv[a]) == "--profile") {
        profile.emplace(argv[a + 1]);
        a += 2;
    }
    if (a >= argc) {
        std::fprintf(stderr, "usage: print_check [--profile TEXT] library N|labels N|label|list "
                             "N|work\n");
        return 2;
    }
    const std::string what = argv[a];
    const int n = a + 1 < argc ? std::atoi(argv[a + 1]) : 1;
    const PrintContext context; // the profile's default printer
    std::printf("profile %s\n", readPrinterProfile().c_str());
    PrintOutcome outcome = PrintOutcome::Failed;
    if (what == "library") {
        outcome = printLibraryReport(context, katalox::testing::sampleLibrary(n));
    } else if (what == "labels") {
        outcome = printNewSignaturLabels(context, katalox::testing::sampleSignaturen(n));
    } else if (what == "label" || what == "work") {
        const Library library = katalox::testing::sampleLibrary(2);
        WorkRecord w;
        library.catalogue.readWorkAt(1, w);
        outcome = what == "label" ? printSignaturLabel(context, w)
                                  : printWorkReport(context, w, library.shelves, kTitleCurrentWork);
    } else if (what == "list") {
        SortedTextCollection lines;
        for (int i = 0; i < n; ++i)
            lines.insert("Autor Nummer " + std::to_string(10000 + i));
        outcome = printIndexList(context, lines, "Autoren-Liste");
    }
    std::printf("outcome %d\n", static_cast<int>(outcome));
    return outcome == PrintOutcome::Finished ? 0 : 1;
}
