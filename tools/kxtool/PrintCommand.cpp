// kxtool print: the window's printouts from the command line. Printing needs
// Qt, which the other commands do without, so the printing is done by a
// program of its own, kxtool-print, that this command starts; kxtool itself
// only checks the arguments first.
#include "tools/kxtool/PrintRequest.h"

#include "tools/kxtool/CommandLine.h"
#include "tools/kxtool/SearchCriteria.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <ostream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The spawned program is given this process's environment through this variable.
extern char** environ;

namespace kxtool {

namespace {

// helperProgram turns this name into the path that is started; the bare name also appears in the
// error lines.
constexpr const char* kPrintProgram = "kxtool-print";

// The options of print, then the search criteria.
constexpr auto kOptions = [] {
    constexpr Option own[] = {
        {"labels", "",
         "call-number labels, ten to a sheet, of the call numbers and ranges given "
         "(RO-12, RO-1..RO-40), of --shelf CODE or of the works the criteria find"},
        {"report", "KIND",
         "a work report: library (every work), found (the works the criteria "
         "find) or work (the work of the one call number given)"},
        {"list", "KIND",
         "an index list: autoren, titel, verlag, schlagworte, herausgeber or regale"},
        {"shelf", "CODE", "labels for every work on the shelf of this code, by running number"},
        {"start", "N", "leave the first N-1 places of the first sheet empty (N from 1 to 10)"},
        {"pdf", "FILE", "write the printout to a PDF file"},
        {"printer", "[QUEUE]", "send the printout to the default print queue or the queue named"},
    };
    // Sized as print's own options plus the criterion options, so the two loops below fill every
    // slot exactly once, own options first.
    std::array<Option, std::size(own) + kCriterionOptions.size()> all{};
    std::size_t i = 0;
    for (const Option& o : own)
        all[i++] = o;
    for (const Option& o : kCriterionOptions)
        all[i++] = o;
    return all;
}();

// Usage is checked here too, so a wrong line ends with kExitUsage before any process is started.
// On success kxtool-print's exit status becomes this command's status.
int runPrint(const CommandLine& line, Io& io) {
    // Wrong usage is found without starting the printing.
    if (!readPrintRequest(line, io))
        return kExitUsage;
    const std::string program = helperProgram(kPrintProgram);
    const Args args = printArguments(line);
    // posix_spawn takes argv as char* const[], hence the casts; program and args outlive the call
    // because they live until this function returns.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // The argument vector must end with a null pointer.
    argv.push_back(nullptr);
    // Output still buffered here is flushed, so it comes out before anything the child writes to
    // the same streams.
    io.out.flush();
    io.err.flush();
    pid_t child = 0;
    // posix_spawn reports failure through its return value, not errno, so that value goes to
    // strerror.
    if (const int e = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ))
        return fail(io, "cannot start " + program + ": " + std::strerror(e));
    int status = 0;
    // A wait interrupted by a signal is retried; any other failure means the child's status can no
    // longer be collected.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return fail(io, std::string("lost ") + kPrintProgram + ": " + std::strerror(errno));
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return fail(io, std::string(kPrintProgram) + " ended by signal " +
                        std::to_string(WTERMSIG(status)));
}

} // namespace

extern const Command printCommand;
// printArguments walks these options, so they are also the options kxtool-print receives. The 1
// and the largest size_t fit the usage of one library file followed by any number of call numbers.
const Command printCommand{
    "print",
    "LIB.KXB [CALLNUMBER...]",
    "print labels, reports and lists as the window prints them",
    "Prints call-number labels, a work report or an index list of the library,\n"
    "page for page as the window prints them, to a PDF file (--pdf) or a print\n"
    "queue (--printer). Choose the printout with --labels, --report or --list.\n"
    "Labels take call numbers and ranges on one shelf (RO-12 RO-1..RO-40), a\n"
    "whole shelf (--shelf RO) or search criteria (the works found, in the order\n"
    "of the search); --start 4 begins on the fourth place of a sheet already\n"
    "partly used. Give call numbers before --printer, which takes the word\n"
    "after it as the queue. Nothing is printed when an argument is wrong or a\n"
    "call number names no work.",
    kOptions,
    1,
    std::numeric_limits<std::size_t>::max(),
    runPrint,
};

} // namespace kxtool
