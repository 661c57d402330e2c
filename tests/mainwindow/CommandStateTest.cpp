/*
 * Checks which commands the main window's command table enables in each library state, and that
 * state listeners, menu actions and toolbar buttons agree with it. enabledCommands asks isEnabled
 * for each id in kAllCommands and collects the enabled ones. These sets are compared with
 * expectations built from kAlways through with. The state follows the counts of shelves and works:
 * NoShelves, ShelvesNoWorks and Works, with Works16350 only at exactly 16350 works and Start
 * before any library. The scroll bar's range follows the same counts.
 */
#include "tests/mainwindow/TestLibrary.h"
#include "toolbar/ToolButton.h"
#include "toolbar/Toolbar.h"

#include <QAction>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace katalox;
using namespace katalox::testing;

namespace {

const std::vector<int> kAllCommands = {101, 102, 103, 104, 105, 106, 107, 108, 201, 202, 203,
                                       204, 301, 302, 303, 304, 305, 401, 402, 403, 409};

std::set<int> enabledCommands(const MainWindow& w) {
    std::set<int> on;
    for (int c : kAllCommands) {
        if (w.commands().isEnabled(c))
            on.insert(c);
    }
    return on;
}

// The commands expected to be enabled in every state once a library has been given.
const std::set<int> kAlways = {101, 102, 106, 107, 108};

// Takes base by value, so the caller's set is unchanged; ids that are already present are not
// added twice.
std::set<int> with(std::set<int> base, std::initializer_list<int> more) {
    base.insert(more);
    return base;
}

} // namespace

// Shelves are named "Regal A", "Regal B" and so on, with codes "RA", "RB". Every work is put on
// "Regal A". The scroll bar's range is 1..n with works and 0..0 without any.
TEST(CommandState, FollowsTheNumbersOfShelvesAndWorks) {
    struct Case {
        const char* name;
        int shelves;
        int works;
        CommandState state;
        std::set<int> enabled;
        int rangeMax;
    };
    const std::set<int> works =
        with(kAlways, {103, 104, 105, 201, 202, 203, 204, 401, 402, 403, 301, 302, 303, 304, 305});
    const Case cases[] = {
        {"no shelves", 0, 0, CommandState::NoShelves, with(kAlways, {103, 401}), 0},
        {"shelves, no works", 2, 0, CommandState::ShelvesNoWorks,
         with(kAlways, {103, 201, 202, 401, 402, 403}), 0},
        {"one work", 1, 1, CommandState::Works, works, 1},
        {"three works", 2, 3, CommandState::Works, works, 3},
    };
    for (const Case& c : cases) {
        MainWindow w;
        std::vector<std::pair<std::string, std::string>> shelves;
        for (int i = 0; i < c.shelves; ++i)
            shelves.push_back(
                {std::string("Regal ") + char('A' + i), std::string("R") + char('A' + i)});
        std::vector<TestWork> list = numberedWorks(c.works);
        for (TestWork& t : list)
            t.shelf = "Regal A";
        // told is a map, so each command counts once however often it is announced. The loop below
        // requires each of the 16 listed ids to have been announced by giveLibrary, with the value
        // that isEnabled now reports.
        std::map<int, bool> told;
        w.commands().addStateListener(
            [&told](int command, bool enabled) { told[command] = enabled; });
        // A new listener hears every state at once; keep only what the state sets.
        EXPECT_EQ(told.size(), commandTable().size()) << c.name;
        told.clear();
        giveLibrary(w, shelves, list);
        EXPECT_EQ(w.commands().state(), c.state) << c.name;
        EXPECT_EQ(enabledCommands(w), c.enabled) << c.name;
        EXPECT_EQ(w.browseScrollBar()->minimum(), c.rangeMax == 0 ? 0 : 1) << c.name;
        EXPECT_EQ(w.browseScrollBar()->maximum(), c.rangeMax) << c.name;
        // The toolbar hook hears every command the state sets, as the menu shows it.
        for (const auto& [command, enabled] : told)
            EXPECT_EQ(enabled, w.commands().isEnabled(command)) << c.name << " " << command;
        for (int command :
             {103, 104, 105, 201, 202, 203, 204, 301, 302, 303, 304, 305, 401, 402, 403, 409})
            EXPECT_EQ(told.count(command), 1u) << c.name << " " << command;
    }
}

// At exactly 16350 works, Anlegen is off while Einfuegen stays on. One more work, stored through
// markNewWork and storeWork, returns the state to Works. Deleting two works leaves 16349, where
// Anlegen is on again, so the grey state holds only at that exact count.
TEST(CommandState, ExactlyAtWork16350AnlegenIsGrayed) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(16350));
    EXPECT_EQ(w.commands().state(), CommandState::Works16350);
    EXPECT_FALSE(w.commands().isEnabled(command::Anlegen));
    EXPECT_TRUE(w.commands().isEnabled(command::Einfuegen));
    std::set<int> works16350 =
        with(kAlways, {103, 104, 105, 202, 203, 204, 401, 402, 403, 301, 302, 303, 304, 305});
    EXPECT_EQ(enabledCommands(w), works16350);
    EXPECT_EQ(w.browseScrollBar()->maximum(), 16350);

    // One work more (as a file can hold) enables it again.
    WorkRecord extra;
    // clear() empties the record before only Autoren and Signatur are set.
    extra.clear();
    setField(extra, WorkField::Autoren, "Zweig");
    setField(extra, WorkField::Signatur, "RO-16351");
    w.library().catalogue.markNewWork();
    ASSERT_EQ(w.library().catalogue.storeWork(extra), Status::Ok);
    w.updateCommands();
    EXPECT_EQ(w.commands().state(), CommandState::Works);
    EXPECT_TRUE(w.commands().isEnabled(command::Anlegen));

    // One work less too.
    EXPECT_EQ(w.library().catalogue.deleteCurrentWork(w.currentWork()), Status::Ok);
    EXPECT_EQ(w.library().catalogue.deleteCurrentWork(w.currentWork()), Status::Ok);
    w.updateCommands();
    EXPECT_EQ(w.library().catalogue.cataloguePosition().count, 16349);
    EXPECT_TRUE(w.commands().isEnabled(command::Anlegen));
}

// Deleting the only work goes back to ShelvesNoWorks: the range shrinks to 0, and both Vorwaerts
// and Hilfe are off.
TEST(CommandState, DeletingTheLastWorkReturnsToShelvesWithoutWorks) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(1));
    w.commands().execute(command::ErstesWerk);
    EXPECT_EQ(w.library().catalogue.deleteCurrentWork(w.currentWork()), Status::Ok);
    w.updateCommands();
    EXPECT_EQ(w.commands().state(), CommandState::ShelvesNoWorks);
    EXPECT_EQ(w.browseScrollBar()->maximum(), 0);
    EXPECT_FALSE(w.commands().isEnabled(command::Vorwaerts));
    EXPECT_FALSE(w.commands().isEnabled(command::Hilfe));
}

// Every toolbar button shows its command's state, as its menu item does, in
// every state of the command table and whichever state came before; at the
// start that is the menu resource's mark.
TEST(CommandState, ToolbarButtonsShowTheirCommandsStateInEveryState) {
    // Every step acts on the same window, so each state is reached from the state before it. For
    // each button of both toolbars, the button, its menu action and the command table must agree.
    // Each button must also have an entry in findCommand and an action. Together the buttons of
    // both toolbars must be exactly allButtons.
    MainWindow w;
    const std::set<int> allButtons = {101, 102, 103, 104, 105, 107, 201, 202, 203,
                                      204, 301, 302, 303, 304, 305, 401, 402};
    const std::set<int> always = {101, 102, 107};
    const std::vector<std::pair<std::string, std::string>> twoShelves = {{"Romane", "RO"},
                                                                         {"Lyrik", "LY"}};
    auto without = [](std::set<int> s, int command) {
        s.erase(command);
        return s;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        CommandState state;
        std::set<int> enabledButtons;
    };
    const Step steps[] = {
        {"start", [] {}, CommandState::Start, always},
        {"three works", [&] { giveLibrary(w, twoShelves, numberedWorks(3)); }, CommandState::Works,
         allButtons},
        {"a work chosen", [&] { w.commands().execute(command::LetztesWerk); }, CommandState::Works,
         allButtons},
        {"no shelves", [&] { giveLibrary(w, {}, {}); }, CommandState::NoShelves,
         with(always, {103, 401})},
        {"shelves, no works", [&] { giveLibrary(w, twoShelves, {}); }, CommandState::ShelvesNoWorks,
         with(always, {103, 201, 202, 401, 402})},
        {"16350 works", [&] { giveLibrary(w, twoShelves, numberedWorks(16350)); },
         CommandState::Works16350, without(allButtons, command::Anlegen)},
        {"one work", [&] { giveLibrary(w, twoShelves, numberedWorks(1)); }, CommandState::Works,
         allButtons},
        {"last work deleted",
         [&] {
             w.commands().execute(command::ErstesWerk);
             // An ASSERT inside this lambda ends only the lambda; the state check after act()
             // still catches a failed deletion.
             ASSERT_EQ(w.library().catalogue.deleteCurrentWork(w.currentWork()), Status::Ok);
             w.updateCommands();
         },
         CommandState::ShelvesNoWorks, with(always, {103, 201, 202, 401, 402})},
        {"no shelves again", [&] { giveLibrary(w, {}, {}); }, CommandState::NoShelves,
         with(always, {103, 401})},
    };
    std::set<CommandState> seen;
    for (const Step& step : steps) {
        step.act();
        ASSERT_EQ(w.commands().state(), step.state) << step.name;
        seen.insert(step.state);
        std::set<int> buttons;
        std::set<int> enabled;
        for (int index : {0, 1}) {
            for (ToolButton* b : w.toolbar(index)->buttons()) {
                const int command = b->command();
                buttons.insert(command);
                ASSERT_NE(findCommand(command), nullptr) << command;
                ASSERT_NE(w.commandAction(command), nullptr) << command;
                EXPECT_EQ(b->isEnabled(), w.commands().isEnabled(command))
                    << step.name << " " << command;
                EXPECT_EQ(w.commandAction(command)->isEnabled(), w.commands().isEnabled(command))
                    << step.name << " " << command;
                if (b->isEnabled())
                    enabled.insert(command);
            }
        }
        EXPECT_EQ(buttons, allButtons) << step.name;
        EXPECT_EQ(enabled, step.enabledButtons) << step.name;
    }
    // Five distinct states show that every state of the table, and Start, was reached at least
    // once.
    EXPECT_EQ(seen.size(), 5u); // Start and the four states of the table
}
