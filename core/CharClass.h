#pragma once

#include <cstdint>

namespace katalox {

// Letter-or-digit classification of the Windows-1252 character set, shared by
// the core (required fields, search criteria, shelf names) and the input rules.
bool isLetterOrDigit(unsigned char c);

} // namespace katalox
