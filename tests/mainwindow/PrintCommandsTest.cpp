/*
 * Tests of the Drucken and Drucker installieren commands, run both directly on PrintCommands and
 * through CommandDispatcher as the menu sends them. A FakeHost supplies the library, current
 * record and new-signature list. A RecordingFixture records every print call instead of printing
 * and can simulate failures. Modal dialogs are scripted by object name and answered from
 * callbacks. The recorded calls are read back as pages to see which printouts ran. Whether the
 * choice dialog offers a fourth entry depends on whether the new-signature list holds any entry.
 */
#include "mainwindow/PrintCommands.h"
#include "mainwindow/CommandDispatcher.h"
#include "platform/PrinterObject.h"
#include "platform/PrinterSetupDialog.h"
#include "printing/SignaturLabels.h"
#include "tests/mainwindow/FakeHost.h"
#include "tests/support/FilledLibrary.h"

#include "tests/mainwindow/MessageScript.h"
#include "tests/printing/PrintTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace katalox;
using namespace katalox::testing;

namespace {

// A library with two works; the current work is the second; "RO-2" awaits its
// label when labels are wanted.
struct PrintCommandsTest : ::testing::Test {
    FakeHost host;
    RecordingFixture rec;
    // An empty description gives a printer object with no usable printer. With it, Drucker
    // installieren shows nothing.
    PrinterObject printer{""};
    // commands and dispatcher share host, printer and recording context, so calling directly and
    // calling through the menu act on the same state.
    PrintCommands commands{host, printer, rec.context()};
    // The commands as the menu sends them, through the command table.
    CommandDispatcher dispatcher{host, printer, rec.context()};

    void SetUp() override {
        // fillLibrary adds the shelf Romane with code RO and two works, Fontane and Mann, both
        // titled "Titel", as new works. The last record, Mann, becomes the host's current work.
        host.owner = &rec.owner;
        std::vector<WorkRecord> records;
        ASSERT_TRUE(fillLibrary(host.lib, {makeShelf("Romane", "RO")},
                                {{WorkField::Autoren, WorkColumn::shelf()},
                                 {{"Fontane", "Romane"}, {"Mann", "Romane"}},
                                 {{WorkField::Titel, "Titel"}}},
                                Entry::AsNewWorks, &records));
        host.currentRecord = records.back();
    }
    // One entry in the new-signature list switches Drucken to the DRUCKERW_WAHL dialog with its
    // fourth choice.
    void withNewLabel() { host.newSigs->insert("RO-2"); }

    // The report titles of the printouts made.
    std::vector<std::string> titles() const {
        // Takes the text of call 83 on each page. A new title is added only when it differs from
        // the last one, so a printout of several pages counts once.
        std::vector<std::string> out;
        for (const auto& page : pagesOf(rec.calls))
            if (page.size() > 83 && (out.empty() || out.back() != page[83].text))
                out.push_back(page[83].text);
        return out;
    }
    bool choicesAre(DialogDriver& d, bool fourth) {
        // True when choice 1041 is checked and choice 1044 exists exactly when `fourth` asks for
        // it.
        const bool first = d.control<QRadioButton>("1041")->isChecked();
        const bool hasFourth = d.dialog().findChild<QRadioButton*>("1044") != nullptr;
        return first && hasFourth == fourth;
    }
    // "number text" of each choice, from top to bottom.
    static std::vector<std::string> choiceTexts(DialogDriver& d) {
        // Sorts the radio buttons by their y position, so the order is that on screen rather than
        // the order of the children.
        auto radios = d.dialog().findChildren<QRadioButton*>();
        std::sort(radios.begin(), radios.end(),
                  [](const QRadioButton* a, const QRadioButton* b) { return a->y() < b->y(); });
        std::vector<std::string> out;
        for (const QRadioButton* r : radios)
            out.push_back((r->objectName() + ' ' + r->text()).toStdString());
        return out;
    }
};

} // namespace

// The expected order shows 1043 above 1042. Cancelling still counts as a performed command, prints
// nothing and leaves the new-signature list as it was.
TEST_F(PrintCommandsTest, ThreeChoicesWithoutNewLabelsFourWithThem) {
    ScriptedDialogs dialogs;
    dialogs.expect("DRUCK_WAHL", [&](DialogDriver& d) {
        EXPECT_TRUE(choicesAre(d, false));
        EXPECT_EQ(d.dialog().windowTitle(), QStringLiteral("Drucken"));
        EXPECT_EQ(choiceTexts(d),
                  (std::vector<std::string>{"1041 Aktuelles Werk", "1043 Gesamte Bibliothek",
                                            "1042 Aktuelle Werk-Signatur"}));
        d.cancel();
    });
    EXPECT_TRUE(dispatcher.perform(command::Drucken));
    withNewLabel();
    dialogs.expect("DRUCKERW_WAHL", [&](DialogDriver& d) {
        EXPECT_TRUE(choicesAre(d, true));
        EXPECT_EQ(choiceTexts(d),
                  (std::vector<std::string>{"1041 Aktuelles Werk", "1043 Gesamte Bibliothek",
                                            "1042 Aktuelle Werk-Signatur",
                                            "1044 Neue eingefügte Werk-Signaturen"}));
        d.cancel();
    });
    commands.drucken();
    EXPECT_EQ(rec.printersMade, 0);
    EXPECT_EQ(host.newSigs->count(), 1); // cancel keeps the list
}

// For each choice, the callback changes the host's current record after the dialog has opened. The
// printout must still show "Mann" once and "Geaendert" never, so the work is copied before the
// dialog runs.
TEST_F(PrintCommandsTest, EachChoicePrintsItsPrintoutOfTheCopiedWork) {
    struct Case {
        const char* radio;
        std::string title;
    };
    const std::vector<Case> cases{
        {"1041", "Aktuelles Werk"}, {"1042", "Aktuelle Signatur"}, {"1043", "Gesamte Bibliothek"}};
    for (const Case& c : cases) {
        rec.calls.clear();
        ScriptedDialogs dialogs;
        dialogs.expect("DRUCK_WAHL", [&](DialogDriver& d) {
            // "Aktuelles Werk" is selected every time the dialog opens.
            EXPECT_TRUE(d.control<QRadioButton>("1041")->isChecked());
            d.setChecked(c.radio, true);
            // Typing after the dialog opened does not reach the printout.
            setField(host.currentRecord, WorkField::Autoren, "Geaendert");
            d.ok();
        });
        commands.drucken();
        EXPECT_EQ(titles(), std::vector<std::string>{c.title}) << c.radio;
        int mann = 0;
        int changed = 0;
        for (const PrintCall& call : rec.calls) {
            mann += call.text == "Mann";
            changed += call.text == "Geaendert";
        }
        EXPECT_EQ(mann, 1) << c.radio;
        EXPECT_EQ(changed, 0) << c.radio;
        // Puts Autoren back so the next case starts from the same record.
        setField(host.currentRecord, WorkField::Autoren, "Mann");
    }
}

// Only a printout that finishes empties the new-signature list, and the next Drucken falls back to
// the three-choice dialog.
TEST_F(PrintCommandsTest, FinishedLabelPrintoutEmptiesTheList) {
    withNewLabel();
    ScriptedDialogs dialogs;
    dialogs.expect("DRUCKERW_WAHL", [&](DialogDriver& d) {
        d.setChecked("1044", true);
        d.ok();
    });
    commands.drucken();
    EXPECT_EQ(titles(), std::vector<std::string>{"Neu eingef\xFCgte Werk-Signaturen"});
    EXPECT_TRUE(host.newSigs->empty());
    // The next command offers three choices again.
    dialogs.expect("DRUCK_WAHL", [&](DialogDriver& d) { d.cancel(); });
    commands.drucken();
}

TEST_F(PrintCommandsTest, LabelsStayListedWhenThePrintoutDidNotFinish) {
    // No printer: the message, and the list is kept for another try.
    withNewLabel();
    // With no printer, a stop box captioned FEHLER appears and the single label stays listed.
    rec.noPrinter = true;
    {
        ScriptedMessageBoxes boxes;
        expectStop(boxes, QStringLiteral("Drucker nicht bereit!"), QStringLiteral("FEHLER"));
        ScriptedDialogs dialogs;
        dialogs.expect("DRUCKERW_WAHL", [&](DialogDriver& d) {
            d.setChecked("1044", true);
            d.ok();
        });
        commands.drucken();
    }
    EXPECT_EQ(host.newSigs->count(), 1);

    // Cancelled while printing.
    rec.noPrinter = false;
    // Adds RO-3 to RO-14, twelve more labels, for 13 in all.
    for (int i = 3; i <= 14; ++i)
        host.newSigs->insert("RO-" + std::to_string(i));
    // At the first EndPage the observer queues a click on button "2" of the ABORTDLG window. The
    // click runs when printing next processes events. The result is one beep, no EndDoc, and all
    // 13 labels kept.
    rec.observer = [&](const PrintCall& c) {
        if (c.kind == PrintCall::Kind::EndPage) {
            auto* window = findTopLevel("ABORTDLG");
            ASSERT_NE(window, nullptr);
            QMetaObject::invokeMethod(window->findChild<QAbstractButton*>("2"),
                                      &QAbstractButton::click, Qt::QueuedConnection);
        }
    };
    {
        ScriptedDialogs dialogs;
        dialogs.expect("DRUCKERW_WAHL", [&](DialogDriver& d) {
            d.setChecked("1044", true);
            d.ok();
        });
        commands.drucken();
    }
    EXPECT_EQ(rec.beeps, 1);
    EXPECT_EQ(countKind(rec.calls, PrintCall::Kind::EndDoc), 0);
    EXPECT_EQ(host.newSigs->count(), 13);

    // The document could not be started, or not be handed to the printer.
    rec.observer = nullptr;
    // A failing StartDoc and, in the second pass, a failing EndDoc each leave the 13 labels
    // listed.
    for (const bool startFails : {true, false}) {
        rec.setup.startDocFails = startFails;
        rec.setup.endDocFails = !startFails;
        ScriptedDialogs dialogs;
        dialogs.expect("DRUCKERW_WAHL", [&](DialogDriver& d) {
            d.setChecked("1044", true);
            d.ok();
        });
        commands.drucken();
        EXPECT_EQ(host.newSigs->count(), 13) << (startFails ? "start" : "end");
    }
}

TEST_F(PrintCommandsTest, PrinterSetupOnlyWithAUsablePrinter) {
    // No default printer: nothing happens (no dialog may come up).
    EXPECT_TRUE(dispatcher.perform(command::DruckerInstallieren));

    // A printer object that prints to a PDF file in a temporary directory, usable even without any
    // queue.
    QTemporaryDir dir;
    PrinterObject pdf("Datei,PDF," + dir.filePath("x.pdf").toStdString());
    ASSERT_TRUE(pdf.usable());
    CommandDispatcher withPrinter(host, pdf, rec.context());
    // Two queues are listed, each as "name an uri", in the order given.
    const ScopedPrinterQueues queues(
        {{QStringLiteral("Buero"), QStringLiteral("ipp://drucker.buero/ipp/print")},
         {QStringLiteral("PDF"), QStringLiteral("cups-pdf:/")}});
    ScriptedDialogs dialogs;
    // The first pass cancels the setup dialog and the second confirms it, comparing the chosen
    // printer before and after.
    for (bool confirm : {false, true}) {
        const ChosenPrinter* before = pdf.printer();
        dialogs.expect("PRINTERSETUPB", [&](DialogDriver& d) {
            EXPECT_EQ(d.dialog().windowTitle(), QStringLiteral("Druckerinstallation"));
            EXPECT_EQ(d.control<QLabel>("label100")->text(),
                      QStringLiteral("&Drucker und Schnittstelle"));
            auto* list = d.control<QComboBox>("100");
            ASSERT_EQ(list->count(), 2);
            EXPECT_EQ(list->itemText(0), QStringLiteral("Buero an ipp://drucker.buero/ipp/print"));
            EXPECT_EQ(list->itemText(1), QStringLiteral("PDF an cups-pdf:/"));
            const std::pair<const char*, const char*> buttons[] = {
                {"1", "OK"}, {"2", "Abbrechen"}, {"101", "&Setup"}};
            for (const auto& [number, text] : buttons)
                EXPECT_EQ(d.control<QPushButton>(number)->text(), QString::fromUtf8(text));
            // The chosen PDF queue is the one whose options "&Setup" opens. That options dialog is
            // scripted as SETUP and rejected before the outer dialog is answered.
            d.choose("100", QStringLiteral("PDF an cups-pdf:/"));
            // "&Setup" shows the chosen queue's options.
            dialogs.expect("SETUP", [](DialogDriver& o) {
                EXPECT_FALSE(o.dialog().windowTitle().isEmpty());
                o.dialog().reject();
            });
            d.press("101");
            if (confirm)
                d.ok();
            else
                d.cancel();
        });
        EXPECT_TRUE(withPrinter.perform(command::DruckerInstallieren));
        // OK makes the chosen queue the printer object's printer; cancel keeps it.
        EXPECT_EQ(pdf.printer() != before, confirm);
        EXPECT_TRUE(pdf.usable());
    }
    EXPECT_EQ(rec.printersMade, 0); // setup prints nothing, printouts use the default printer
}
