// "&Suchen" (204) and "&Listen" (105) through their dialogs, on a small
// library of German works, printing onto the recording printer.

#include "mainwindow/FindCommands.h"

#include "core/Signatur.h"
#include "dialogs/ListenListeDialog.h"
#include "platform/TextListBox.h"
#include "platform/Windows1252.h"
#include "tests/mainwindow/FakeHost.h"
#include "tests/mainwindow/MessageScript.h"
#include "tests/mainwindow/TestLibrary.h"
#include "tests/printing/PrintTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace katalox;
using namespace katalox::testing;

namespace {

// The stop message for a search without a result; its box title "Suche" is passed separately
// wherever it is expected.
const QString kNoResult = QStringLiteral(
    "Die Suche wurde erfolglos beendet! Kein Werk mit den gewünschten Suchattributen vorhanden!");

// Each test gets a fresh host and recording printer; FindCommands is built from both, and every
// printed text lands in rec.calls.
struct FindCommandsTest : ::testing::Test {
    FakeHost host;
    RecordingFixture rec;
    FindCommands commands{host, rec.context()};

    void SetUp() override {
        // ownerWidget() then answers with the fixture's own widget instead of null.
        host.owner = &rec.owner;
        // Two copies of "Buddenbrooks" read alike in the result list; ZZ-1 is
        // on a shelf that no longer exists.
        ASSERT_TRUE(fillLibrary(
            host.lib, {makeShelf("Romane", "RO", "4"), makeShelf("Lyrik", "LY", "1")},
            {{WorkField::Autoren, WorkField::Titel, WorkField::Jahr, WorkField::Signatur},
             {{"Goethe, Schiller", "Briefwechsel", "1990", "RO-1"},
              {"Mann", "Buddenbrooks", "1901", "RO-2"},
              {"Mann", "Buddenbrooks", "1960", "RO-3"},
              {"Fontane", "Effi Briest", "1895", "RO-4"},
              {"Heine", "Buch der Lieder", "1827", "LY-1"},
              {"K\xE4stner", "Emil und die Detektive", "1929", "ZZ-1"}},
             {{WorkField::Verlag, "Insel"}, {WorkField::Ort, "Leipzig"}}}));
        // host.names gets the two shelf names, Romane and Lyrik; the shelf of ZZ-1 is among
        // neither. Every work also carries Verlag Insel and Ort Leipzig from the last group of
        // fillLibrary.
        host.lib.shelves.fillShelfNames(*host.names);
    }

    static TextListBox* listOf(DialogDriver& d, const char* name) {
        return d.control<TextListBox>(name);
    }
    static std::vector<std::string> linesOf(DialogDriver& d, const char* name) {
        std::vector<std::string> out;
        // A missing list gives an empty vector instead of a null dereference, so the comparison
        // fails with a readable message.
        TextListBox* list = listOf(d, name);
        for (int i = 0; list && i < list->count(); ++i)
            out.push_back(list->lineText(i).toStdString());
        return out;
    }
    static std::string textOf(DialogDriver& d, const char* name) {
        return d.control<QLineEdit>(name)->text().toStdString();
    }
    // The report title of each page printed.
    std::vector<std::string> titles() const {
        // One title per page: the text drawn on the fifth line. A page with no text there adds
        // nothing.
        std::vector<std::string> out;
        for (const auto& page : pagesOf(rec.calls))
            for (const Text& t : page)
                if (t.y == 5 * kLineHeight)
                    out.push_back(t.text);
        return out;
    }
    // The texts of every page below the title (lines 7 and on), foot excluded.
    std::vector<std::string> printedLines() const {
        std::vector<std::string> out;
        // Texts reach the printer in Windows-1252, so they are decoded before being compared with
        // the expected texts, such as "Kästner"; bodyOf leaves out the foot.
        for (const auto& page : pagesOf(rec.calls))
            for (const Text& t : bodyOf(page))
                if (t.y >= 7 * kLineHeight)
                    out.push_back(fromWindows1252(t.text).toStdString());
        return out;
    }
};

} // namespace

// Each line is "author: title" with only the part of Autoren before the comma, so "Goethe,
// Schiller" reads "Goethe: Briefwechsel". The lines come sorted by that text, both Buddenbrooks
// lines are kept, and the search alone prints nothing.
TEST_F(FindCommandsTest, EmptyCriteriaListEveryWorkWithTheFirstLineSelected) {
    ScriptedDialogs dialogs;
    dialogs.expect("SUCH_WAHL", [](DialogDriver& d) {
        EXPECT_EQ(d.dialog().windowTitle(), QStringLiteral("Suchattribute"));
        EXPECT_EQ(d.control<QComboBox>("2049")->currentIndex(), -1);
        d.ok();
    });
    dialogs.expect("SUCH_ERGEBNIS", [&](DialogDriver& d) {
        EXPECT_EQ(d.dialog().windowTitle(), QStringLiteral("Suchergebnis"));
        EXPECT_EQ(
            linesOf(d, "20450"),
            (std::vector<std::string>{"Fontane: Effi Briest", "Goethe: Briefwechsel",
                                      "Heine: Buch der Lieder", "Kästner: Emil und die Detektive",
                                      "Mann: Buddenbrooks", "Mann: Buddenbrooks"}));
        EXPECT_EQ(listOf(d, "20450")->currentRow(), 0);
        EXPECT_EQ(listOf(d, "20450")->selectionModel()->selectedRows().size(), 1);
        d.ok();
    });
    commands.suchen();
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(FindCommandsTest, CriteriaAreTrimmedAndTheShelfNarrowsTheSearch) {
    ScriptedDialogs dialogs;
    dialogs.expect("SUCH_WAHL", [](DialogDriver& d) {
        // "  mann " finds Mann, so the text is trimmed and the match ignores letter case.
        d.type("2041", "  mann ");
        d.choose("2049", "Romane");
        d.ok();
    });
    dialogs.expect("SUCH_ERGEBNIS", [&](DialogDriver& d) {
        EXPECT_EQ(linesOf(d, "20450"),
                  (std::vector<std::string>{"Mann: Buddenbrooks", "Mann: Buddenbrooks"}));
        d.ok();
    });
    commands.suchen();

    dialogs.expect("SUCH_WAHL", [](DialogDriver& d) {
        d.type("2041", "Mann");
        // Both Mann works stand on Romane, so the same text with Lyrik finds nothing.
        d.choose("2049", "Lyrik");
        d.ok();
    });
    // The boxes start after the first search, so only the second search may show the stop message.
    ScriptedMessageBoxes boxes;
    expectStop(boxes, kNoResult, QStringLiteral("Suche"));
    commands.suchen();
}

// No result: the message, and straight back to the main window (an
// unexpected SUCH_ERGEBNIS would fail the test). A partial call number does
// not keep SUCH_WAHL open; it is searched as it is and finds nothing.
TEST_F(FindCommandsTest, NoResultShowsTheMessageAndNeverAnEmptyList) {
    // RO-9 is a call number not in the library, and RO- only the start of one; both are searched
    // as typed and find nothing.
    for (const char* signatur : {"RO-9", "RO-"}) {
        ScriptedDialogs dialogs;
        ScriptedMessageBoxes boxes;
        dialogs.expect("SUCH_WAHL", [&](DialogDriver& d) {
            d.type("2048", signatur);
            d.ok();
            // The choice dialog is already closed when OK returns, even for the partial number.
            EXPECT_FALSE(d.dialog().isVisible()) << signatur;
        });
        expectStop(boxes, kNoResult, QStringLiteral("Suche"));
        commands.suchen();
        // No pending box means the stop message came once for each call number.
        EXPECT_EQ(boxes.pending(), 0) << signatur;
    }
}

TEST_F(FindCommandsTest, CancelSearchesNothingAlsoAfterARefusedOk) {
    ScriptedDialogs dialogs;
    dialogs.expect("SUCH_WAHL", [](DialogDriver& d) { d.cancel(); });
    commands.suchen();

    // A digit can only come in by other means than typing; OK refuses it and
    // the dialog stays; Cancel then closes it without a search.
    ScriptedMessageBoxes boxes;
    // The validator's box is scripted before the dialog opens, because it appears while OK is
    // being handled inside the scripted step.
    boxes.expect(QStringLiteral("Invalid character in input"), QStringLiteral("Validator"),
                 MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok);
    dialogs.expect("SUCH_WAHL", [](DialogDriver& d) {
        d.control<QLineEdit>("2044")->setText(QStringLiteral("Lyrik1"));
        d.ok();
        EXPECT_TRUE(d.dialog().isVisible());
        // The focus goes back to the field the validator refused, and the following Cancel leaves
        // without a search.
        EXPECT_EQ(d.dialog().focusWidget(), d.find("2044"));
        d.cancel();
    });
    commands.suchen();
    EXPECT_EQ(boxes.pending(), 0);
}

// Ansicht and the double click open the work behind the line, also when two
// lines read alike; the result dialog stays open.
TEST_F(FindCommandsTest, EachLineOpensItsOwnWork) {
    ScriptedDialogs dialogs;
    dialogs.expect("SUCH_WAHL", [](DialogDriver& d) {
        d.type("2043", "buddenbrooks");
        d.ok();
    });
    std::vector<std::string> shown;
    // Each Ansicht records the call number (20476) and the year (20479) of the work it shows, then
    // closes.
    const auto view = [&](DialogDriver& v) {
        shown.push_back(textOf(v, "20476") + " " + textOf(v, "20479"));
        v.ok();
    };
    dialogs.expect("SUCH_ERGEBNIS", [&](DialogDriver& d) {
        ASSERT_EQ(listOf(d, "20450")->count(), 2);
        // An Ansicht expectation is set before each action that opens one, so three Ansicht
        // dialogs are scripted in all.
        dialogs.expect("SUCH_ANSICHT", view);
        d.doubleClickRow("20450", 1);
        // The double click also makes the clicked row current.
        EXPECT_EQ(listOf(d, "20450")->currentRow(), 1);
        dialogs.expect("SUCH_ANSICHT", view);
        d.doubleClickRow("20450", 0);
        dialogs.expect("SUCH_ANSICHT", view);
        d.chooseRow("20450", 1);
        // 301 opens the Ansicht for the chosen row, and the result dialog is still visible
        // afterwards.
        d.press("301");
        EXPECT_TRUE(d.dialog().isVisible());
        d.ok();
    });
    commands.suchen();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[0], shown[1]);
    // shown[0] and shown[2] both come from row 1, and shown[1] from row 0.
    EXPECT_EQ(shown[2], shown[0]);
    // The two copies are RO-2 and RO-3, each once.
    std::vector<std::string> both{shown[0], shown[1]};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<std::string>{"RO-2 1901", "RO-3 1960"}));
}

TEST_F(FindCommandsTest, AnsichtShowsEveryFieldAndHalloForAnUnknownShelf) {
    ScriptedDialogs dialogs;
    dialogs.expect("SUCH_WAHL", [](DialogDriver& d) { d.ok(); });
    std::vector<std::string> shelves;
    dialogs.expect("SUCH_ERGEBNIS", [&](DialogDriver& d) {
        for (const char* line : {"Kästner: Emil und die Detektive", "Heine: Buch der Lieder"}) {
            d.choose("20450", QString::fromUtf8(line));
            dialogs.expect("SUCH_ANSICHT", [&](DialogDriver& v) {
                EXPECT_EQ(v.dialog().windowTitle(), QStringLiteral("Ansicht"));
                // Fourteen line edits and one plain text edit, every one read-only.
                EXPECT_EQ(v.dialog().findChildren<QLineEdit*>().size(), 14);
                EXPECT_TRUE(v.control<QPlainTextEdit>("20485")->isReadOnly());
                for (QLineEdit* e : v.dialog().findChildren<QLineEdit*>())
                    EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
                // Verlag and Ort show the values that every work was given in SetUp.
                EXPECT_EQ(textOf(v, "20474"), "Insel");
                EXPECT_EQ(textOf(v, "20475"), "Leipzig");
                // Kästner's ZZ-1 names a shelf that does not exist, so the shelf field (20483)
                // reads "hallo"; Heine's LY-1 gives Lyrik.
                shelves.push_back(textOf(v, "20476") + " " + textOf(v, "20483"));
                v.ok();
            });
            d.press("301");
        }
        d.ok();
    });
    commands.suchen();
    EXPECT_EQ(shelves, (std::vector<std::string>{"ZZ-1 hallo", "LY-1 Lyrik"}));
}

TEST_F(FindCommandsTest, PrintChoicesOfTheResult) {
    struct Case {
        const char* radio; // nullptr: cancel
        std::vector<std::string> titles;
    };
    // Cancel prints nothing. 20420, which is checked when the dialog opens, prints one page titled
    // "Markiertes Werk", and 20421 one page titled "Liste aller gefundenen Werke".
    const std::vector<Case> cases{
        {nullptr, {}},
        {"20420", {"Markiertes Werk"}},
        {"20421", {"Liste aller gefundenen Werke"}},
    };
    for (const Case& c : cases) {
        // The calls are cleared for each case, so titles() sees only that case's pages.
        rec.calls.clear();
        ScriptedDialogs dialogs;
        dialogs.expect("SUCH_WAHL", [](DialogDriver& d) {
            d.type("2041", "Mann");
            d.ok();
        });
        dialogs.expect("SUCH_ERGEBNIS", [&](DialogDriver& d) {
            // Row 1 is chosen before printing; in the Mann result both rows read Buddenbrooks.
            d.chooseRow("20450", 1);
            dialogs.expect("SUCH_DRUCK_WAHL", [&](DialogDriver& p) {
                EXPECT_TRUE(p.control<QRadioButton>("20420")->isChecked());
                EXPECT_EQ(p.control<QRadioButton>("20421")->text(),
                          QStringLiteral("Alle gefunden Werke"));
                if (c.radio == nullptr) {
                    p.cancel();
                    return;
                }
                p.setChecked(c.radio, true);
                p.ok();
            });
            d.press("201");
            // The print choice closes, but the result dialog stays open for the next action.
            EXPECT_TRUE(d.dialog().isVisible()) << "the result stays open";
            d.ok();
        });
        commands.suchen();
        EXPECT_EQ(titles(), c.titles) << (c.radio ? c.radio : "cancel");
    }
    // The marked work is the one of the selected (second) line; all found
    // works are both copies.
    int years = 0;
    // Only the last case's calls remain after the loop, the list of all found works; the texts
    // 1901 and 1960 are counted, two in total.
    for (const PrintCall& call : rec.calls)
        years += call.text == "1901" || call.text == "1960";
    EXPECT_EQ(years, 2);
}

TEST_F(FindCommandsTest, ListsOfEveryKindWithHeaderAndPrintoutTitle) {
    struct Case {
        const char* radio;
        std::string header;
        std::vector<std::string> lines;
        std::string title;
    };
    // Each kind gives sorted lines without repeats. "Goethe, Schiller" adds Goethe and Schiller as
    // two authors and the two Mann works add one, so six works give six authors. Buddenbrooks
    // appears once among five titles, and all works share a single Verlag.
    const std::vector<Case> cases{
        {"1051",
         "      Autoren",
         {"Fontane", "Goethe", "Heine", "Kästner", "Mann", "Schiller"},
         "Autoren-Liste"},
        {"1052",
         "        Titel",
         {"Briefwechsel", "Buch der Lieder", "Buddenbrooks", "Effi Briest",
          "Emil und die Detektive"},
         "Titel-Liste"},
        {"1053", "     Verlag", {"Insel"}, "Verlags-Liste"},
    };
    for (const Case& c : cases) {
        rec.calls.clear();
        ScriptedDialogs dialogs;
        dialogs.expect("LISTEN_WAHL", [&](DialogDriver& d) {
            EXPECT_EQ(d.dialog().windowTitle(), QStringLiteral("Listen"));
            // The Autoren kind is checked when the dialog opens.
            EXPECT_TRUE(d.control<QRadioButton>("1051")->isChecked());
            d.setChecked(c.radio, true);
            d.ok();
        });
        dialogs.expect("LISTEN_LISTE", [&](DialogDriver& d) {
            EXPECT_EQ(d.dialog().windowTitle(), QStringLiteral("Liste"));
            EXPECT_EQ(d.control<QLabel>("10560")->text().toStdString(), c.header);
            EXPECT_EQ(linesOf(d, "10510"), c.lines);
            EXPECT_EQ(listOf(d, "10510")->currentRow(), 0);
            d.press("201");
            // 201 prints the list under its title, and the list stays open.
            EXPECT_TRUE(d.dialog().isVisible()) << "printing leaves the list open";
            d.ok();
        });
        commands.listen();
        EXPECT_EQ(titles(), std::vector<std::string>{c.title}) << c.radio;
        // The printed body lines equal the list lines, in the same order.
        EXPECT_EQ(printedLines(), c.lines) << c.radio;
    }
}

TEST_F(FindCommandsTest, EmptyListsShowTheirMessageAndReturn) {
    struct Case {
        const char* radio;
        QString word;
    };
    // No work has a Schlagwort or a Herausgeber, so these kinds show a stop message titled "Liste"
    // instead of an empty list.
    const std::vector<Case> cases{{"1054", QStringLiteral("Schlagwort")},
                                  {"1055", QStringLiteral("Herausgeber")}};
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        ScriptedMessageBoxes boxes;
        dialogs.expect("LISTEN_WAHL", [&](DialogDriver& d) {
            d.setChecked(c.radio, true);
            d.ok();
        });
        expectStop(boxes,
                   QStringLiteral("Es sind noch keine Einträge in der ") + c.word +
                       QStringLiteral("-Liste vorhanden!"),
                   QStringLiteral("Liste"));
        commands.listen();
        // No pending box: the message came once for each kind.
        EXPECT_EQ(boxes.pending(), 0) << c.radio;
    }
    // Cancel shows no list at all.
    ScriptedDialogs dialogs;
    dialogs.expect("LISTEN_WAHL", [](DialogDriver& d) { d.cancel(); });
    commands.listen();
}

TEST_F(FindCommandsTest, HeadersOfTheKindsKeepTheirLeadingBlanks) {
    const std::pair<Listenart, int> blanks[] = {
        {Listenart::Autoren, 6},     {Listenart::Titel, 8},       {Listenart::Verlag, 5},
        {Listenart::Schlagworte, 1}, {Listenart::Herausgeber, 1}, {Listenart::Regale, 5}};
    for (const auto& [kind, n] : blanks) {
        const std::string header = listenTexte(kind).header;
        // find_first_not_of(' ') equals the number of leading blanks, so "      Autoren" gives 6.
        EXPECT_EQ(header.find_first_not_of(' '), static_cast<std::size_t>(n)) << header;
    }
}

// The shelf list asks for the marked shelf or all shelves, and closes
// afterwards whatever was chosen.
TEST_F(FindCommandsTest, ShelfListClosesAfterItsPrintChoice) {
    struct Case {
        const char* radio; // nullptr: cancel
        std::vector<std::string> titles;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {nullptr, {}, {}},
        {"10570", {"Markiertes Werk"}, {}},
        {"10580", {"Regal-Liste"}, {"LY     Lyrik", "RO     Romane"}},
    };
    for (const Case& c : cases) {
        rec.calls.clear();
        ScriptedDialogs dialogs;
        dialogs.expect("LISTEN_WAHL", [](DialogDriver& d) {
            d.setChecked("1056", true);
            d.ok();
        });
        dialogs.expect("LISTEN_LISTE", [&](DialogDriver& d) {
            EXPECT_EQ(d.control<QLabel>("10560")->text(), QStringLiteral("     Regale"));
            // Row 1 is RO Romane, because the lines are sorted by shelf code with LY first.
            d.chooseRow("10510", 1);
            dialogs.expect("LISTEN_REGAL_WAHL", [&](DialogDriver& p) {
                EXPECT_TRUE(p.control<QRadioButton>("10570")->isChecked());
                if (c.radio == nullptr) {
                    p.cancel();
                    return;
                }
                p.setChecked(c.radio, true);
                p.ok();
            });
            d.press("201");
            // Unlike the other lists, this one closes after the print choice, and also after
            // Cancel.
            EXPECT_FALSE(d.dialog().isVisible()) << (c.radio ? c.radio : "cancel");
        });
        commands.listen();
        EXPECT_EQ(titles(), c.titles);
        if (c.radio && std::string(c.radio) == "10570") {
            // The marked (second) line alone, a sixth of the page in.
            const auto pages = pagesOf(rec.calls);
            ASSERT_EQ(pages.size(), 1u);
            EXPECT_NE(std::find(pages[0].begin(), pages[0].end(),
                                Text{2400 / 6, 9 * kLineHeight, "RO     Romane"}),
                      pages[0].end());
        } else {
            // Cancel prints no line; 10580 prints both shelves, code first and then name.
            EXPECT_EQ(printedLines(), c.lines);
        }
    }
}

// A click leaves the focus on a picture button; Return or the keypad's Enter
// then presses that button, not the dialog's OK.
TEST_F(FindCommandsTest, EnterOnAFocusedPictureButtonPressesThatButton) {
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    const Key keys[] = {{Qt::Key_Return, Qt::NoModifier, "Return"},
                        {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"}};
    struct Case {
        const char* list; // the kind of list, or nullptr for the search result
        const char* button;
        const char* opens; // the dialog the button opens, or nullptr
        std::vector<std::string> titles;
    };
    // On SUCH_ERGEBNIS, 301 opens the Ansicht and prints nothing, and 201 opens the print choice,
    // whose OK prints the marked work. On the Autoren list, 201 prints at once without a choice
    // dialog.
    const Case cases[] = {
        {nullptr, "301", "SUCH_ANSICHT", {}},
        {nullptr, "201", "SUCH_DRUCK_WAHL", {"Markiertes Werk"}},
        {"1051", "201", nullptr, {"Autoren-Liste"}},
    };
    for (const Case& c : cases) {
        for (const Key& k : keys) {
            const std::string what =
                std::string(c.list ? "LISTEN_LISTE " : "SUCH_ERGEBNIS ") + c.button + " " + k.name;
            rec.calls.clear();
            ScriptedDialogs dialogs;
            bool opened = false;
            bool stillOpen = false;
            // The inner dialog is scripted before the key is pressed, because the button opens it
            // while pressKey runs.
            const auto atButton = [&](DialogDriver& d) {
                if (c.opens != nullptr)
                    dialogs.expect(c.opens, [&](DialogDriver& inner) {
                        opened = true;
                        inner.ok();
                    });
                // The focus is set by hand, where a click would leave it.
                d.focus(c.button);
                pressKey(d.find(c.button), k.key, k.modifiers);
                // A dialog that is still visible shows that the key pressed the button and not OK;
                // only then is the dialog closed here.
                stillOpen = d.dialog().isVisible();
                if (stillOpen)
                    d.ok();
            };
            if (c.list != nullptr) {
                dialogs.expect("LISTEN_WAHL", [&](DialogDriver& d) {
                    d.setChecked(c.list, true);
                    d.ok();
                });
                dialogs.expect("LISTEN_LISTE", atButton);
                commands.listen();
            } else {
                dialogs.expect("SUCH_WAHL", [](DialogDriver& d) {
                    d.type("2041", "Mann");
                    d.ok();
                });
                dialogs.expect("SUCH_ERGEBNIS", atButton);
                commands.suchen();
            }
            EXPECT_TRUE(stillOpen) << what;
            EXPECT_EQ(opened, c.opens != nullptr) << what;
            EXPECT_EQ(titles(), c.titles) << what;
        }
    }
}

TEST(FindFromMainWindow, BothCommandsAreWiredAndFollowCommandEnabling) {
    MainWindow w;
    // With no library, both commands start disabled.
    EXPECT_FALSE(w.commands().isEnabled(command::Suchen));
    EXPECT_FALSE(w.commands().isEnabled(command::Listen));
    giveLibrary(w, {{"Romane", "RO"}, {"Lyrik", "LY"}}, numberedWorks(3));
    ASSERT_TRUE(w.commands().isEnabled(command::Suchen));
    ASSERT_TRUE(w.commands().isEnabled(command::Listen));
    // This fills the window's shelf names, and SUCH_WAHL then offers both shelves.
    w.fillShelfField();

    ScriptedDialogs dialogs;
    dialogs.expect("SUCH_WAHL", [](DialogDriver& d) {
        auto* shelves = d.control<QComboBox>("2049");
        EXPECT_EQ(shelves->count(), 2);
        EXPECT_EQ(shelves->currentIndex(), -1) << "no shelf chosen at first";
        d.choose("2049", "Romane");
        d.ok();
    });
    dialogs.expect("SUCH_ERGEBNIS", [](DialogDriver& d) {
        // All three works of numberedWorks(3) are found on Romane.
        EXPECT_EQ(d.control<TextListBox>("20450")->count(), 3);
        d.ok();
    });
    w.commands().execute(command::Suchen);
    dialogs.expect("LISTEN_WAHL", [](DialogDriver& d) { d.ok(); });
    dialogs.expect("LISTEN_LISTE", [](DialogDriver& d) {
        // OK on LISTEN_WAHL keeps the Autoren kind that is checked at first, and the list holds
        // three entries.
        EXPECT_EQ(d.control<TextListBox>("10510")->count(), 3);
        d.ok();
    });
    w.commands().execute(command::Listen);
    // All four scripted dialogs have opened.
    EXPECT_EQ(dialogs.pending(), 0);
}
