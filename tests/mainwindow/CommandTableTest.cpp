#include "mainwindow/CommandTable.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/TextResources.h"
#include "platform/PrinterObject.h"
#include "tests/mainwindow/FakeHost.h"
#include "tests/support/FilledLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace katalox;
using namespace katalox::testing;

namespace {

std::vector<int> menuCommands() {
    std::vector<int> numbers;
    for (const MenuEntry& e : loadMenuResource(QStringLiteral(":/texts/MENU_1.menu")))
        if (e.kind == MenuEntry::Kind::Item)
            numbers.push_back(e.command);
    return numbers;
}

// A library with the shelf Romane (RO) and the works Alpha, Beta, Gamma;
// nothing is current.
struct CommandTableTest : ::testing::Test {
    FakeHost host;
    PrinterObject noPrinter{""};
    CommandDispatcher dispatcher{host, noPrinter};

    void SetUp() override {
        ASSERT_TRUE(fillLibrary(host.lib, {makeShelf("Romane", "RO", "3")},
                                {{WorkField::Autoren, WorkField::Signatur},
                                 {{"Alpha", "RO-1"}, {"Beta", "RO-2"}, {"Gamma", "RO-3"}}}));
    }
    std::string currentAutor() const {
        return std::string(fieldText(host.currentRecord, WorkField::Autoren));
    }
};

} // namespace

// The table holds every command of the menu once and nothing else.
TEST(CommandTable, HoldsEveryMenuCommandOnce) {
    const std::vector<int> menu = menuCommands();
    ASSERT_EQ(menu.size(), 21u);
    std::multiset<int> table;
    for (const CommandEntry& e : commandTable())
        table.insert(e.number);
    EXPECT_EQ(table, std::multiset<int>(menu.begin(), menu.end()));
    for (int number : menu) {
        ASSERT_NE(findCommand(number), nullptr) << number;
        EXPECT_EQ(findCommand(number)->number, number);
    }
    EXPECT_EQ(findCommand(0), nullptr);
    EXPECT_EQ(findCommand(999), nullptr);
}

// "Hilfe" has no handler: choosing it does nothing.
TEST(CommandTable, EveryCommandButHilfeHasAHandler) {
    FakeHost host;
    PrinterObject noPrinter("");
    const CommandDispatcher dispatcher(host, noPrinter);
    for (int number : menuCommands()) {
        const bool none = number == command::Hilfe;
        EXPECT_EQ(dispatcher.hasHandler(number), !none) << number;
    }
    EXPECT_FALSE(dispatcher.hasHandler(999));
}

TEST(CommandTable, TheStateFollowsTheNumbersOfShelvesAndWorksOnly) {
    struct Case {
        int shelves, works;
        CommandState state;
    } const cases[] = {
        {0, 0, CommandState::NoShelves},        {0, 7, CommandState::NoShelves},
        {1, 0, CommandState::ShelvesNoWorks},   {3, 1, CommandState::Works},
        {1, 16349, CommandState::Works},        {1, 16350, CommandState::Works16350},
        {676, 16350, CommandState::Works16350}, {1, 16351, CommandState::Works},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandStateFor(c.shelves, c.works), c.state) << c.shelves << "/" << c.works;
}

// Each number reaches its own handler: the effects on the library show which.
TEST_F(CommandTableTest, NumbersReachTheirHandlers) {
    EXPECT_TRUE(dispatcher.perform(command::LetztesWerk));
    EXPECT_EQ(currentAutor(), "Gamma");
    EXPECT_EQ(host.focus, control::Autoren);
    EXPECT_TRUE(dispatcher.perform(command::Zurueck));
    EXPECT_EQ(currentAutor(), "Beta");
    EXPECT_TRUE(dispatcher.perform(command::ErstesWerk));
    EXPECT_EQ(currentAutor(), "Alpha");
    EXPECT_TRUE(dispatcher.perform(command::Vorwaerts));
    EXPECT_EQ(currentAutor(), "Beta");

    host.focus = 0;
    EXPECT_TRUE(dispatcher.perform(command::Anlegen));
    EXPECT_EQ(currentAutor(), "");
    EXPECT_TRUE(host.lib.catalogue.newWorkFlag());
    EXPECT_EQ(host.focus, control::Autoren);
    EXPECT_EQ(host.updateCommandsCalls, 1);

    EXPECT_EQ(host.closeWindowCalls, 0);
    EXPECT_TRUE(dispatcher.perform(command::Beenden));
    EXPECT_EQ(host.closeWindowCalls, 1);
}

// execute runs only enabled commands; the state of each set command reaches
// every listener (a new one hears them all), and enter() sets them as the table says.
TEST_F(CommandTableTest, ExecuteRunsOnlyEnabledCommands) {
    std::vector<std::pair<int, bool>> told;
    std::vector<int> ran;
    dispatcher.addStateListener([&told](int c, bool on) { told.emplace_back(c, on); });
    dispatcher.addRunListener([&ran](int c) { ran.push_back(c); });
    // A new listener hears every command's state at once: none set yet, so all off.
    ASSERT_EQ(told.size(), commandTable().size());
    for (const auto& [c, on] : told)
        EXPECT_FALSE(on) << c;
    told.clear();

    EXPECT_FALSE(dispatcher.isEnabled(command::ErstesWerk)) << "never set: disabled";
    dispatcher.execute(command::ErstesWerk);
    EXPECT_EQ(currentAutor(), "");
    dispatcher.setEnabled(command::ErstesWerk, true);
    dispatcher.execute(command::ErstesWerk);
    EXPECT_EQ(currentAutor(), "Alpha");
    EXPECT_EQ(ran, std::vector<int>{command::ErstesWerk});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::make_pair(command::ErstesWerk, true));

    told.clear();
    dispatcher.setEnabled(command::NeueBibliothek, true);
    dispatcher.enter(CommandState::NoShelves);
    EXPECT_EQ(dispatcher.state(), CommandState::NoShelves);
    EXPECT_FALSE(dispatcher.isEnabled(command::ErstesWerk));
    EXPECT_TRUE(dispatcher.isEnabled(command::RegalEinrichten));
    EXPECT_TRUE(dispatcher.isEnabled(command::NeueBibliothek)) << "kept";
    // 1 set by hand, then every command but the five kept ones.
    EXPECT_EQ(told.size(), 1u + 21u - 5u);
    dispatcher.execute(command::ErstesWerk);
    EXPECT_EQ(ran.size(), 1u);
}
