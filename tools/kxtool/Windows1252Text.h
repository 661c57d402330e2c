#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kxtool {

// Windows-1252 text (the encoding of the library files) as UTF-8. The five
// unassigned codes 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for the C1 controls
// of the same number.
std::string toUtf8(std::string_view cp1252);

// A UTF-8 text of the command line in Windows-1252, the way back of toUtf8.
// Nothing when the text is not valid UTF-8 or holds a character that
// Windows-1252 cannot hold (code 0 included).
std::optional<std::string> fromUtf8(std::string_view utf8);

} // namespace kxtool
