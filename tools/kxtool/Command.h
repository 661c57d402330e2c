#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kxtool {

using Args = std::vector<std::string>;

struct Io {
    std::ostream& out;
    std::ostream& err;
};

// One command of kxtool: its name, its usage line (without "kxtool ") and the
// function that runs it with the arguments after the name. Returns the exit code.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(const Args& args, Io& io);
};

// The command table (Commands.cpp).
const std::vector<Command>& commands();

// Runs kxtool with the arguments after the program name.
int run(const Args& args, Io& io);

} // namespace kxtool
