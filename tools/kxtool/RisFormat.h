#pragma once

#include "tools/kxtool/WorkMapping.h"

#include <string>
#include <string_view>
#include <vector>

namespace kxtool {

// RIS, the tagged format of reference managers: lines "XX  - text", a record
// from "TY" to "ER". The tags of each work field are those of fieldMappings().
class RisFormat {
public:
    // The records of a RIS text (UTF-8). Names written "Nachname, Vorname" are
    // turned round.
    static std::vector<SourceWork> read(std::string_view text);
    // One work as a RIS record (UTF-8), appended to `out`.
    static void write(const katalox::WorkRecord& work, std::string& out);
    // True when the text's first line that is not empty is a RIS tag line.
    static bool looksLike(std::string_view text);
};

} // namespace kxtool
