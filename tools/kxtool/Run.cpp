/*
 * Turns kxtool's arguments into an exit status. run wraps dispatch, which handles --version and
 * help itself and otherwise looks up a command by its first argument. runCommand parses the
 * remaining arguments against that command and answers a help or version request before running
 * it. run turns any exception into status 1 and then flushes the output, so output that cannot be
 * written makes a successful command fail.
 */
#include "tools/kxtool/Command.h"
#include "tools/kxtool/CommandLine.h"
#include "tools/kxtool/ToolSupport.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <ostream>

namespace kxtool {
namespace {

std::string overview() {
    std::string text = "usage: kxtool COMMAND ARGUMENTS [OPTIONS]\n"
                       "       kxtool help [COMMAND] | --help | --version\n\ncommands:\n";
    for (const Command* c : commands()) {
        std::string name(c->name);
        // Each name is padded to at least 10 characters and is always followed by two blanks:
        // "search" becomes 10 characters wide, and a 12-character name becomes 14.
        name.resize(std::max<std::size_t>(name.size() + 2, 10), ' ');
        text += "  " + name;
        text += c->summary;
        text += '\n';
    }
    text += "\nkxtool help COMMAND shows a command's arguments and options.\n"
            "exit status: 0 success, 1 refused or failed, 2 wrong usage\n";
    return text;
}

std::string versionLine() {
    return "kxtool (katalox) " + std::string(versionText()) + '\n';
}

int runCommand(const Command& command, const Args& args, Io& io) {
    std::string problem;
    // The command's own line may ask for help or the version; these are answered here and the
    // command is not run.
    const std::optional<CommandLine> line = CommandLine::parse(command, args, problem);
    if (!line)
        return wrongUsage(io, command.name, problem);
    switch (line->request()) {
    case CommandLine::Request::Help:
        io.out << commandHelp(command);
        return kExitSuccess;
    case CommandLine::Request::Version:
        io.out << versionLine();
        return kExitSuccess;
    case CommandLine::Request::Run:
        break;
    }
    return command.run(*line, io);
}

int dispatch(const Args& args, Io& io) {
    if (args.empty()) {
        io.err << overview();
        return kExitUsage;
    }
    const std::string& first = args[0];
    if (first == "--version") {
        io.out << versionLine();
        return kExitSuccess;
    }
    if (first == "help" || first == "--help" || first == "-h") {
        if (args.size() == 1) {
            io.out << overview();
            return kExitSuccess;
        }
        // Only "help COMMAND" with exactly one name is accepted. "help a b" gives null, and the
        // error then names args[1].
        const Command* command = args.size() == 2 ? findCommand(args[1]) : nullptr;
        if (!command) {
            io.err << "kxtool: help: no command is called " << printable(args[1])
                   << " (kxtool help lists them)\n";
            return kExitUsage;
        }
        io.out << commandHelp(*command);
        return kExitSuccess;
    }
    if (const Command* command = findCommand(first))
        return runCommand(*command, Args(args.begin() + 1, args.end()), io);
    // rfind('-', 0) == 0 tests for a leading '-', so "-x" is reported as an unknown option and
    // "foo" as an unknown command.
    io.err << "kxtool: unknown " << (first.rfind('-', 0) == 0 ? "option " : "command ")
           << printable(first) << " (kxtool help lists the commands)\n";
    return kExitUsage;
}

} // namespace

std::string_view versionText() {
    return KATALOX_VERSION;
}

const Command* findCommand(std::string_view name) {
    for (const Command* c : commands())
        if (c->name == name)
            return c;
    return nullptr;
}

int run(const Args& args, Io& io) {
    int status = kExitFailure;
    try {
        // status starts as failure and is kept only if dispatch returns.
        status = dispatch(args, io);
    } catch (const std::bad_alloc&) {
        io.err << "kxtool: out of memory\n";
        return kExitFailure;
    } catch (const std::exception& e) {
        io.err << "kxtool: " << printable(e.what(), 200) << '\n';
        return kExitFailure;
    } catch (...) {
        io.err << "kxtool: an unexpected error ended the command\n";
        return kExitFailure;
    }
    // Output that did not arrive is a failure, whatever the command did.
    errno = 0;
    io.out.flush();
    if (!io.out) {
        const int error = errno;
        io.err << "kxtool: the output cannot be written"
               << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
        // A command that already failed keeps its own status, for example 2 for wrong usage; only
        // a success is turned into failure.
        return status == kExitSuccess ? kExitFailure : status;
    }
    return status;
}

} // namespace kxtool
