/*
 * Covers the print job around the reports. It checks progress percentages and the progress window
 * ("ABORTDLG") shown while the owner widget is disabled. It also checks cancelling through a
 * queued click, a document that fails to start, and the no-printer message. Most tests hook the
 * fixture's observer, called for each recorded printer call, to look at the window or cancel
 * mid-print. Every job must leave the owner enabled and the window gone.
 */
#include "printing/PrintJob.h"
#include "printing/ProgressWindow.h"
#include "printing/SignaturLabels.h"
#include "printing/WorkReports.h"

#include "platform/DefaultPrinter.h"
#include "tests/printing/PrintTestSupport.h"
#include "tests/support/FilledLibrary.h"
#include "tests/support/ScriptedSeams.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

namespace {

// n works, all on the shelf Romane, with authors "Autor 100" onward and signatures RO-1 onward. A
// failed fill is reported as a test failure, but the library is still returned.
Library libraryOf(int n) {
    WorkTable works{{WorkField::Autoren, WorkField::Signatur}};
    for (int i = 0; i < n; ++i)
        works.rows.push_back({"Autor " + std::to_string(100 + i), "RO-" + std::to_string(i + 1)});
    Library library;
    EXPECT_TRUE(fillLibrary(library, {makeShelf("Romane", "RO")}, works));
    return library;
}

// Presses the progress window's cancel button through the event queue, as a
// click arrives while the printer spools.
void queueCancelClick() {
    QWidget* window = findTopLevel("ABORTDLG");
    ASSERT_NE(window, nullptr);
    // The cancel button is found by its object name "2".
    auto* button = window->findChild<QAbstractButton*>(QStringLiteral("2"));
    ASSERT_NE(button, nullptr);
    // Queued, so the click lands when the job next processes events, not inside the observer that
    // asked for it.
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

} // namespace

TEST(PrintJob, ProgressFigureRules) {
    // OneShot gives 100 whatever the position.
    EXPECT_EQ(progressPercent(ProgressRule::OneShot, 0, 50), 100u);
    EXPECT_EQ(progressPercent(ProgressRule::ShareOfN, 0, 25), 0u);
    // ShareOfN is i * 100 / n in whole numbers: 24 * 100 / 25 = 96, and 16378 * 100 / 16379 = 99.
    EXPECT_EQ(progressPercent(ProgressRule::ShareOfN, 24, 25), 96u);
    EXPECT_EQ(progressPercent(ProgressRule::ShareOfNLess1, 0, 7), 0u);
    // ShareOfNLess1 divides by n - 1: 6 * 100 / 6 = 100, and 328 * 100 / 656 = 50. A single item
    // (n = 1) gives 100, with no division by zero.
    EXPECT_EQ(progressPercent(ProgressRule::ShareOfNLess1, 6, 7), 100u);
    EXPECT_EQ(progressPercent(ProgressRule::ShareOfNLess1, 0, 1), 100u);
    EXPECT_EQ(progressPercent(ProgressRule::ShareOfNLess1, 16378, 16379), 100u);
    EXPECT_EQ(progressPercent(ProgressRule::ShareOfN, 16378, 16379), 99u);
    EXPECT_EQ(progressPercent(ProgressRule::ShareOfNLess1, 328, 657), 50u);
}

TEST(PrintJob, ProgressWindowShowsWhileTheOwnerIsDisabled) {
    RecordingFixture rec;
    const Library library = libraryOf(4);
    int checked = 0;
    // Runs at each page start, while the job is live: the window must exist and be enabled while
    // the owner is disabled.
    rec.observer = [&](const PrintCall& c) {
        if (c.kind != PrintCall::Kind::StartPage)
            return;
        QWidget* window = findTopLevel("ABORTDLG");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Drucken"));
        // Labels 110 and 120 are read separately because their texts change with the report and
        // its progress.
        QStringList fixedTexts; // all but the title (110) and the figure (120)
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->objectName() != "110" && label->objectName() != "120")
                fixedTexts << label->text();
        fixedTexts.sort();
        EXPECT_EQ(fixedTexts.join(QLatin1Char('|')).toStdString(), "%|wird gedruckt!");
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("110"))->text(),
                  QStringLiteral("Gesamte Bibliothek"));
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(rec.owner.isEnabled());
        ++checked;
    };
    rec.owner.show();
    EXPECT_EQ(printLibraryReport(rec.context(), library), PrintOutcome::Finished);
    // Four works fill two pages, so the check ran twice.
    EXPECT_EQ(checked, 2);
    EXPECT_TRUE(rec.owner.isEnabled());
    EXPECT_EQ(findTopLevel("ABORTDLG"), nullptr);
    EXPECT_EQ(rec.beeps, 0);
}

TEST(PrintJob, CancelStopsBeforeTheNextEntryWithoutFootOrEnd) {
    RecordingFixture rec;
    const Library library = libraryOf(30);
    int works = 0;
    std::string figureAtCancel;
    rec.observer = [&](const PrintCall& c) {
        // Queues the cancel as the fifth work's "Autoren:" label is drawn and keeps the figure
        // shown at that moment.
        if (c.kind == PrintCall::Kind::TextOut && c.text == "Autoren:" && ++works == 5) {
            figureAtCancel = progressFigure();
            queueCancelClick();
        }
    };
    EXPECT_EQ(printLibraryReport(rec.context(), library), PrintOutcome::Cancelled);

    EXPECT_EQ(rec.beeps, 1);
    // With 30 works, the figure uses ShareOfNLess1 at position 4: 4 * 100 / 29 = 13.
    EXPECT_EQ(figureAtCancel, std::to_string(4 * 100 / 29));
    EXPECT_EQ(rec.figures.back(), figureAtCancel); // the figure stops
    // Work 5 (the second on page 2) was being drawn; nothing follows its block.
    EXPECT_EQ(countKind(rec.calls, PrintCall::Kind::StartPage), 2);
    EXPECT_EQ(countKind(rec.calls, PrintCall::Kind::EndPage), 1);
    EXPECT_EQ(countKind(rec.calls, PrintCall::Kind::EndDoc), 0);
    // Page 2 is started but never ended, and the document gets no EndDoc.
    EXPECT_EQ(countKind(rec.calls, PrintCall::Kind::Dropped), 1);
    const auto pages = pagesOf(rec.calls);
    EXPECT_EQ(pages[1].back().text, "---"); // the empty remark of work 5
    EXPECT_EQ(pages[1].back().y, (24 + 11) * kLineHeight);
    EXPECT_EQ(pageNumberOf(pages[1]), "<none>");
    EXPECT_TRUE(rec.owner.isEnabled());
    EXPECT_EQ(findTopLevel("ABORTDLG"), nullptr);
}

TEST(PrintJob, CancelBetweenPagesStartsNoFurtherPage) {
    RecordingFixture rec;
    SortedTextCollection list;
    for (int i = 0; i < 25; ++i)
        list.insert("RO-" + std::to_string(i));
    int endPages = 0;
    rec.observer = [&](const PrintCall& c) {
        // Cancels after the first page ends, so the check for a second page must find the request.
        if (c.kind == PrintCall::Kind::EndPage && ++endPages == 1)
            queueCancelClick();
    };
    EXPECT_EQ(printNewSignaturLabels(rec.context(), list), PrintOutcome::Cancelled);
    EXPECT_EQ(countKind(rec.calls, PrintCall::Kind::StartPage), 1);
    // All 10 font selections belong to the one page that was started.
    EXPECT_EQ(countKind(rec.calls, PrintCall::Kind::SelectFont), 10);
    EXPECT_EQ(countKind(rec.calls, PrintCall::Kind::EndDoc), 0);
}

TEST(PrintJob, EscapeActsAsCancelAndKeepsTheWindow) {
    int beeps = 0;
    ProgressWindow window([&] { ++beeps; });
    window.show();
    EXPECT_FALSE(window.abortRequested());
    // Escape arrives as reject(): it sets the abort request and beeps, but keeps the window open.
    window.reject();
    EXPECT_TRUE(window.abortRequested());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(beeps, 1);
}

TEST(PrintJob, DocumentThatCannotStartEndsQuietly) {
    RecordingFixture rec;
    rec.setup.startDocFails = true;
    const Library library = libraryOf(3);
    EXPECT_EQ(printLibraryReport(rec.context(), library), PrintOutcome::NotStarted);
    // A failed document start records no call at all and leaves neither the window nor a disabled
    // owner.
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_TRUE(rec.owner.isEnabled());
    EXPECT_EQ(findTopLevel("ABORTDLG"), nullptr);
}

TEST(PrintJob, NoPrinterShowsTheMessageAndLeavesTheProgramAsBefore) {
    RecordingFixture rec;
    rec.noPrinter = true;
    const Library library = libraryOf(3);
    bool ownerEnabledAtMessage = false;
    bool windowGoneAtMessage = false;
    rec.owner.show();
    const PrintContext context = rec.context();
    int messages = 0;
    // Looks at the program when the box comes up.
    setMessageResponder([&](const MessageRequest& request) {
        ++messages;
        ownerEnabledAtMessage = rec.owner.isEnabled();
        windowGoneAtMessage = findTopLevel("ABORTDLG") == nullptr;
        EXPECT_EQ(request.owner, &rec.owner);
        EXPECT_EQ(request.text, QStringLiteral("Drucker nicht bereit!"));
        EXPECT_EQ(request.caption, QStringLiteral("FEHLER"));
        EXPECT_EQ(request.icon, MessageIcon::Stop);
        EXPECT_EQ(request.buttons, MessageButtons::Ok);
        return MessageAnswer::Ok;
    });
    EXPECT_EQ(printLibraryReport(context, library), PrintOutcome::NoPrinter);
    katalox::testing::installStrictSeams();
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(ownerEnabledAtMessage);
    EXPECT_TRUE(windowGoneAtMessage);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_TRUE(rec.owner.isEnabled());
}

TEST(PrintJob, ProfileWithoutPrinterGivesTheMessage) {
    const Library library = libraryOf(1);
    QWidget owner;
    // Each of these printer profiles must end in NoPrinter and use up exactly the one scripted
    // message box.
    for (const char* profile : {"", "Drucker,PDF", "Drucker,UNBEKANNT,LPT1:"}) {
        const ScopedPrinterProfile scoped(profile);
        katalox::testing::ScriptedMessageBoxes boxes;
        boxes.expect(QStringLiteral("Drucker nicht bereit!"), QStringLiteral("FEHLER"),
                     MessageIcon::Stop, MessageButtons::Ok, MessageAnswer::Ok);
        PrintContext context;
        context.owner = &owner;
        EXPECT_EQ(printWorkReport(context, WorkRecord{}, library.shelves, kTitleCurrentWork),
                  PrintOutcome::NoPrinter)
            << profile;
        EXPECT_EQ(boxes.pending(), 0) << profile;
    }
}
