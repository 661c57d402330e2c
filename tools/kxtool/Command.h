#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kxtool {

using Args = std::vector<std::string>;

class MarcCodec;

struct Io {
    std::ostream& out;
    std::ostream& err;
    // MARC-8, MARCXML and fetch (kxtool-marc); nullptr where there is none.
    MarcCodec* marc = nullptr;
};

// The exit statuses of kxtool.
inline constexpr int kExitSuccess = 0;
// The command refused (a library that exists, is locked, or has problems) or
// failed (a file that cannot be read or written, the output included).
inline constexpr int kExitFailure = 1;
// The command line is wrong: what was typed can never work, whatever the files hold.
inline constexpr int kExitUsage = 2;

// One option of a command, written "--NAME", "--NAME VALUE" or "--NAME=VALUE"
// (or "-N VALUE" where it has a short name).
struct Option {
    std::string_view name;  // without the leading "--"
    std::string_view value; // what the value stands for ("S"); empty for a switch;
                            // in brackets ("[QUEUE]") when it may be left out
    std::string_view help;  // one line for the command's help
    char shortName = '\0';  // "-o" for the same option; '\0' for none
};

class CommandLine;

// One command of kxtool: its name, its operands (blank-separated names), a line
// saying what it does for the overview, a paragraph for its help, its
// options, and the function that runs it. The
// command line it gets holds only known options and between minOperands and
// maxOperands operands. Returns the exit status.
struct Command {
    std::string_view name;
    std::string_view operands;
    std::string_view summary;
    std::string_view description;
    std::span<const Option> options;
    std::size_t minOperands;
    std::size_t maxOperands;
    int (*run)(const CommandLine& line, Io& io);
};

// The command table (Commands.cpp).
std::span<const Command* const> commands();
const Command* findCommand(std::string_view name);

// The version of katalox, as the build gives it.
std::string_view versionText();

// Runs kxtool with the arguments after the program name: the command's exit
// status, kExitFailure when the output could not be written or an error
// escaped the command.
int run(const Args& args, Io& io);

} // namespace kxtool
