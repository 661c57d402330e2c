/*
 * Checks the tool's command-line parsing at two levels. A table of argument lists goes through
 * CommandLine::parse against a small test command with one value option and one switch, comparing
 * the problem text, the request kind and, for Run requests only, the operands and each option's
 * presence and value. End-to-end runs through kx then check every command in commands() and the
 * bare program for help, version and unknown names, by exit code and by what lands on stdout and
 * stderr. A command's help must read the same whether asked with --help, -h or help NAME.
 */
#include "tools/kxtool/CommandLine.h"

#include "tests/tools/KxtoolRun.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace kxtool;

namespace {

using katalox::testing::kx;

// Does nothing and reports success; it only fills the handler slot of kTestCommand.
int runNothing(const CommandLine&, Io&) {
    return kExitSuccess;
}

// seed takes a value with the placeholder S, which the missing-value problem quotes as "(S)";
// force has an empty placeholder and the cases treat it as a switch that refuses "--force=yes".
constexpr Option kTestOptions[] = {
    {"seed", "S", "a value"},
    {"force", "", "a switch"},
};
// The cases fit operand bounds of 1 and 2 named A and B: no operand gives "missing A", and three
// give "one argument too many: c".
const Command kTestCommand{"test",       "A B", "a test", "A test command.",
                           kTestOptions, 1,     2,        runNothing};

// Fields after problem have defaults, so a failing row lists only its arguments and the expected
// message.
struct ParseCase {
    const char* what;
    Args args;
    std::string problem; // empty: the arguments fit
    CommandLine::Request request = CommandLine::Request::Run;
    // Compared only when the row's request is Run.
    Args operands = {};
    std::map<std::string, std::string> values = {}; // the options given, with their values
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.what;
}

// Rules the rows pin down: a value after --seed is taken even when it starts with --, the last
// --seed wins, -- turns every later argument into an operand (even --help), a lone dash and -1 are
// not values, and --help is answered even without operands or before a bad option. An unknown
// option's control bytes come back escaped in the problem text.
const ParseCase kParseCases[] = {
    {"operand alone", {"a"}, "", CommandLine::Request::Run, {"a"}},
    {"value after the option",
     {"a", "--seed", "5", "b"},
     "",
     CommandLine::Request::Run,
     {"a", "b"},
     {{"seed", "5"}}},
    {"value after =", {"--seed=5", "a"}, "", CommandLine::Request::Run, {"a"}, {{"seed", "5"}}},
    {"empty value after =", {"--seed=", "a"}, "", CommandLine::Request::Run, {"a"}, {{"seed", ""}}},
    {"value with =", {"a", "--seed=x=y"}, "", CommandLine::Request::Run, {"a"}, {{"seed", "x=y"}}},
    {"value that looks like an option",
     {"--seed", "--force", "a"},
     "",
     CommandLine::Request::Run,
     {"a"},
     {{"seed", "--force"}}},
    {"the last value counts",
     {"a", "--seed", "1", "--seed=2"},
     "",
     CommandLine::Request::Run,
     {"a"},
     {{"seed", "2"}}},
    {"switch", {"--force", "a"}, "", CommandLine::Request::Run, {"a"}, {{"force", ""}}},
    {"-- ends the options",
     {"a", "--", "--force"},
     "",
     CommandLine::Request::Run,
     {"a", "--force"}},
    {"-- before a help", {"a", "--", "--help"}, "", CommandLine::Request::Run, {"a", "--help"}},
    {"a lone dash is an operand", {"-", "a"}, "", CommandLine::Request::Run, {"-", "a"}},
    {"unknown option", {"a", "--frob"}, "unknown option --frob"},
    {"unknown option with a value", {"a", "--frob=1"}, "unknown option --frob"},
    {"no abbreviations", {"a", "--se", "1"}, "unknown option --se"},
    {"unknown short option", {"-x", "a"}, "unknown option -x"},
    {"negative number", {"-1", "a"}, "unknown option -1"},
    {"hostile option echoed safely", {"a", "--\x1B]0;x\x07"}, "unknown option --\\x1B]0;x\\x07"},
    {"missing value", {"a", "--seed"}, "--seed needs a value (S)"},
    {"value for a switch", {"a", "--force=yes"}, "--force takes no value"},
    {"missing operand", {"--force"}, "missing A"},
    {"one operand too many", {"a", "b", "c"}, "one argument too many: c"},
    {"help", {"a", "--help"}, "", CommandLine::Request::Help},
    {"short help without operands", {"-h"}, "", CommandLine::Request::Help},
    {"help before a bad option", {"--help", "--frob"}, "", CommandLine::Request::Help},
    {"version", {"--version"}, "", CommandLine::Request::Version},
};

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, SplitsOptionsAndOperands) {
    const ParseCase& c = GetParam();
    std::string problem;
    const std::optional<CommandLine> line = CommandLine::parse(kTestCommand, c.args, problem);
    EXPECT_EQ(problem, c.problem);
    // parse must return no line exactly when it reports a problem, so a row with an empty problem
    // must yield a line.
    ASSERT_EQ(line.has_value(), c.problem.empty());
    if (!line)
        return;
    EXPECT_EQ(line->request(), c.request);
    // Help and Version rows stop here; only Run rows have their operands and options compared.
    if (c.request != CommandLine::Request::Run)
        return;
    EXPECT_EQ(line->operands(), c.operands);
    // Every option of the test command is checked, so a row's values map must list exactly the
    // options given, with an empty string for a switch.
    for (const Option& o : kTestOptions) {
        const auto expected = c.values.find(std::string(o.name));
        const std::string* value = line->value(o.name);
        EXPECT_EQ(line->has(o.name), expected != c.values.end()) << o.name;
        // Presence is decided by has() alone; the value is compared only when both sides have one.
        if (value && expected != c.values.end()) {
            EXPECT_EQ(*value, expected->second) << o.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineParse, ::testing::ValuesIn(kParseCases),
                         [](const auto& testInfo) {
                             // Test names may hold only letters, digits and '_', so each other
                             // character becomes '_': "-- ends the options" becomes
                             // "___ends_the_options".
                             std::string name;
                             for (const char ch : std::string(testInfo.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Every command of the table answers --help, help CMD, --version and a bad
// option the same way.
TEST(KxtoolCommandLine, EveryCommandHasHelpVersionAndNamesABadOption) {
    // The exact --version line, built from the compile-time version macro.
    const std::string version = "kxtool (katalox) " KATALOX_VERSION "\n";
    // Keeps a shrunken or empty command table from letting the loop pass without checking
    // anything.
    ASSERT_GE(commands().size(), 6u);
    for (const Command* command : commands()) {
        const std::string name(command->name);
        SCOPED_TRACE(name);
        const auto help = kx({name, "--help"});
        EXPECT_EQ(help.code, 0);
        EXPECT_EQ(help.err, "");
        // rfind from position 0 only matches at the start, so the help must begin with this usage
        // line.
        EXPECT_EQ(help.out.rfind("usage: kxtool " + name + " ", 0), 0u) << help.out;
        for (const Option& o : command->options)
            EXPECT_NE(help.out.find("--" + std::string(o.name)), std::string::npos) << o.name;
        EXPECT_NE(help.out.find("--version"), std::string::npos);
        // help NAME and -h must print the very same text as --help.
        EXPECT_EQ(kx({"help", name}).out, help.out);
        EXPECT_EQ(kx({name, "-h"}).out, help.out);

        const auto v = kx({name, "--version"});
        EXPECT_EQ(v.code, 0);
        EXPECT_EQ(v.out, version);

        // A bad option exits 2, prints nothing on stdout and names the program, the command and
        // the way to its usage on stderr.
        const auto bad = kx({name, "--no-such-option"});
        EXPECT_EQ(bad.code, 2);
        EXPECT_EQ(bad.out, "");
        EXPECT_EQ(bad.err, "kxtool: " + name + ": unknown option --no-such-option (kxtool help " +
                               name + " shows the usage)\n");
    }
}

TEST(KxtoolCommandLine, TheProgramAnswersHelpVersionAndUnknownNames) {
    struct Case {
        Args args;
        int code;
        std::string outPart, errPart;
    };
    // Each case looks for a fragment, not the whole text; an empty fragment means that stream must
    // stay empty.
    const Case cases[] = {
        {{"--version"}, 0, "kxtool (katalox) " KATALOX_VERSION "\n", ""},
        {{"help"}, 0, "exit status: 0 success, 1 refused or failed, 2 wrong usage", ""},
        {{"--help"}, 0, "kxtool help COMMAND", ""},
        {{"help", "nosuch"}, 2, "", "help: no command is called nosuch"},
        {{"help", "gen", "dump"}, 2, "", "help: no command"},
        {{"nosuch"}, 2, "", "unknown command nosuch"},
        {{"--bogus"}, 2, "", "unknown option --bogus"},
        {{"\x1B[2J"}, 2, "", "unknown command \\x1B[2J"},
        {{}, 2, "", "usage: kxtool COMMAND"},
    };
    for (const Case& c : cases) {
        const auto r = kx(c.args);
        // An empty argument list has no first element to trace, so it shows as "(none)".
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(r.code, c.code);
        if (c.outPart.empty())
            EXPECT_EQ(r.out, "");
        else
            EXPECT_NE(r.out.find(c.outPart), std::string::npos) << r.out;
        if (c.errPart.empty())
            EXPECT_EQ(r.err, "");
        else
            EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
    // The overview names every command.
    const std::string overview = kx({"help"}).out;
    // Each name must appear after two spaces and before one, so a name found only inside another
    // word does not count.
    for (const Command* command : commands())
        EXPECT_NE(overview.find("  " + std::string(command->name) + " "), std::string::npos);
}

} // namespace
