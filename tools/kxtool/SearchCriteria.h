#pragma once

#include "tools/kxtool/Command.h"

#include "core/Suchattribute.h"

#include <array>
#include <string_view>

namespace kxtool {

class CommandLine;

// The options of the nine search criteria, in the order of the search dialog:
// `search` takes them, and `print` to pick the works it prints.
inline constexpr std::array<Option, 9> kCriterionOptions = {{
    {"autor1", "T", "an author"},
    {"autor2", "T", "another author"},
    {"titelwort", "T", "a word of the title"},
    {"schlagwort1", "T", "a keyword"},
    {"schlagwort2", "T", "another keyword"},
    {"jahr", "T", "the year"},
    {"herausgeber", "T", "an editor"},
    {"signatur", "T", "the call number"},
    {"regal", "NAME", "the name of the shelf"},
}};

// Reads the criteria given on the command line into `criteria` (cleared
// first), trimmed and limited as the search dialog takes them; `any` tells
// whether one was given. False after reporting a value that cannot be a
// criterion as wrong usage of `command`.
bool readCriteria(const CommandLine& line, std::string_view command,
                  katalox::Suchattribute& criteria, bool& any, Io& io);

} // namespace kxtool
