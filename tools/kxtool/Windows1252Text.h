#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kxtool {

// A UTF-8 text of the command line in Windows-1252, the encoding of the
// library files (toUtf8 of ToolSupport.h is the way back). As there, the five
// unassigned codes 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for the C1 controls
// of the same number. Nothing when the text is not valid UTF-8 or holds a
// character that Windows-1252 cannot hold (code 0 included).
std::optional<std::string> fromUtf8(std::string_view utf8);

} // namespace kxtool
