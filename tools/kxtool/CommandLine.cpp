/*
 * Turns a command's arguments into operands and option values checked against its Option table,
 * and builds its help text. parse fills a CommandLine in argument order and stores each option
 * under its long name; it checks the operand count last. -h, --help and --version end parsing at
 * once. has and value then look options up by long name, and the last occurrence wins.
 */
#include "tools/kxtool/CommandLine.h"

#include "tools/kxtool/ToolSupport.h"

#include <algorithm>

namespace kxtool {
namespace {

const Option* findOption(const Command& command, std::string_view name) {
    for (const Option& o : command.options)
        if (o.name == name)
            return &o;
    return nullptr;
}

// The operand names of the usage line: "N OUT.KXB" gives N and OUT.KXB.
std::vector<std::string_view> operandNames(const Command& command) {
    std::vector<std::string_view> names;
    std::string_view rest = command.operands;
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        names.push_back(rest.substr(0, blank));
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    return names;
}

} // namespace

std::optional<CommandLine> CommandLine::parse(const Command& command, const Args& args,
                                              std::string& problem) {
    CommandLine line;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A one-character argument, such as a lone "-", is an operand, as is every argument after
        // "--".
        if (optionsEnd || a.size() < 2 || a[0] != '-') {
            line.m_operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnd = true;
            continue;
        }
        // Help and version return before the operand count is checked, so they work without any
        // operand.
        if (a == "-h" || a == "--help" || a == "--version") {
            line.m_request = a == "--version" ? Request::Version : Request::Help;
            return line;
        }
        const std::size_t equals = a.find('=');
        // The long name runs from after "--" to the "=" or the end. A dash with one letter is
        // looked up by short name; an unknown letter leaves the name empty, so no option matches.
        std::string_view name =
            a.rfind("--", 0) == 0 ? std::string_view(a).substr(2, equals - 2) : std::string_view();
        if (a.size() == 2 && a[1] != '-')
            for (const Option& o : command.options)
                if (o.shortName == a[1])
                    name = o.name;
        const Option* option = findOption(command, name);
        if (!option) {
            // The message shows only the part before "=", without any value.
            problem = "unknown option " + printable(a.substr(0, equals));
            return std::nullopt;
        }
        std::string value;
        if (option->value.empty()) {
            if (equals != std::string::npos) {
                problem = "--" + std::string(name) + " takes no value";
                return std::nullopt;
            }
        } else if (equals != std::string::npos) {
            value = a.substr(equals + 1);
        } else if (option->value.starts_with('[')) {
            // A value that may be left out is the next argument unless that
            // looks like an option.
            if (i + 1 < args.size() && !(args[i + 1].size() > 1 && args[i + 1][0] == '-'))
                value = args[++i];
        } else if (i + 1 < args.size()) {
            // A required value is the next argument even when it begins with "-", as in --from -3.
            value = args[++i];
        } else {
            problem =
                "--" + std::string(name) + " needs a value (" + std::string(option->value) + ")";
            return std::nullopt;
        }
        // Stored under the option's long name, so the short and long forms read alike.
        line.m_options.emplace_back(option->name, std::move(value));
    }
    const std::vector<std::string_view> names = operandNames(command);
    if (line.m_operands.size() < command.minOperands) {
        // Names the first missing operand, clamped to the last name: operands "N OUT.KXB" with one
        // argument give "missing OUT.KXB".
        problem =
            "missing " + std::string(names[std::min(line.m_operands.size(), names.size() - 1)]);
        return std::nullopt;
    }
    if (line.m_operands.size() > command.maxOperands) {
        // Shows the first operand past the maximum.
        problem = "one argument too many: " + printable(line.m_operands[command.maxOperands]);
        return std::nullopt;
    }
    return line;
}

bool CommandLine::has(std::string_view name) const {
    return value(name) != nullptr;
}

// Searched from the back, so a repeated option gives its last value; the pointer lives as long as
// the CommandLine.
const std::string* CommandLine::value(std::string_view name) const {
    const auto last = std::find_if(m_options.rbegin(), m_options.rend(),
                                   [name](const auto& o) { return o.first == name; });
    return last == m_options.rend() ? nullptr : &last->second;
}

// Builds the usage line, the description and one entry per option, with help text starting at
// column 24 and wrapped at column 79; -h and --version are always listed last.
std::string commandHelp(const Command& command) {
    constexpr std::size_t kIndent = 24, kWidth = 79;
    std::string text = "usage: kxtool " + std::string(command.name) + ' ' +
                       std::string(command.operands) + " [OPTION...]\n\n";
    text += command.description;
    text += "\n\noptions:\n";
    // One option a line, its help wrapped at the blanks beside it.
    const auto add = [&text](std::string left, std::string_view help) {
        text += "  " + left;
        std::size_t column = left.size() + 2;
        // A label that leaves fewer than two blanks before column 24 puts its help on the next
        // line.
        if (column + 2 > kIndent) {
            text += '\n';
            column = 0;
        }
        text.append(kIndent - column, ' ');
        column = kIndent;
        while (!help.empty()) {
            std::size_t cut = help.size();
            // Cuts at the last blank that fits in the 55 columns left. A word longer than that is
            // cut at the first blank after it instead and overruns the width.
            if (column + cut > kWidth) {
                cut = help.rfind(' ', kWidth - column);
                if (cut == std::string_view::npos || cut == 0)
                    cut = help.find(' ');
                if (cut == std::string_view::npos)
                    cut = help.size();
            }
            text += help.substr(0, cut);
            // The blank at the cut is dropped; min keeps the removal in range at the end of the
            // text.
            help.remove_prefix(std::min(cut + 1, help.size()));
            if (!help.empty())
                text += '\n' + std::string(kIndent, ' ');
        }
        text += '\n';
    };
    for (const Option& o : command.options)
        add("--" + std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value)),
            o.help);
    add("-h, --help", "show this help and exit");
    add("--version", "show the version and exit");
    return text;
}

} // namespace kxtool
