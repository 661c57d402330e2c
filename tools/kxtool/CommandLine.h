#pragma once

#include "tools/kxtool/Command.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kxtool {

// The arguments of one command split into options and operands, the way
// getopt_long splits them (without abbreviations): "--NAME=VALUE" or
// "--NAME VALUE" for an option with a value, "--NAME" for a switch (or for an
// option whose value may be left out, when no value follows that does not
// look like an option), "--" ends the options, and everything else is an
// operand wherever it stands. "-h",
// "--help" and "--version" belong to every command.
class CommandLine {
public:
    enum class Request { Run, Help, Version };

    // Nothing when the arguments do not fit the command; `problem` then says
    // why, naming the argument ("unknown option --x").
    static std::optional<CommandLine> parse(const Command& command, const Args& args,
                                            std::string& problem);

    Request request() const { return m_request; }
    const Args& operands() const { return m_operands; }
    const std::string& operand(std::size_t i) const { return m_operands.at(i); }
    // Whether the option was given.
    bool has(std::string_view name) const;
    // The value last given for the option; nullptr when it was not given.
    const std::string* value(std::string_view name) const;

private:
    Request m_request = Request::Run;
    Args m_operands;
    std::vector<std::pair<std::string_view, std::string>> m_options; // in the order given
};

// The help of a command: usage line, summary and options, one per line.
std::string commandHelp(const Command& command);

} // namespace kxtool
