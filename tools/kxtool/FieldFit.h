#pragma once

#include "core/FieldWidths.h"

#include <string>
#include <string_view>
#include <vector>

namespace kxtool {

// A text of a catalogue record (UTF-8) made to fit one work field: characters
// the field does not take in their plain form (ß → ss in the name fields, é → e,
// ł → l; combining accents composed first), brackets, quotation marks and
// digits dropped from name fields, control characters as blanks, and a text
// longer than the field cut at a word boundary.
struct FittedText {
    std::string text;                 // Windows-1252
    std::vector<std::string> changes; // what was changed, UTF-8, for warnings
    std::string refusal;              // why the text cannot be taken; empty when it can
};
FittedText fitToField(std::string_view utf8, katalox::WorkField field);

// The ISBD punctuation a catalogue puts at the end of a subfield (" /", " :",
// " ;", " =", ",", a full stop after a word of more than one letter) and the
// blanks around it, removed.
std::string_view withoutClosingPunctuation(std::string_view text);

// The number a digits field takes from a catalogue text, by the field's rule:
// Jahr the first run of four digits; Seiten the number before "S." or "p."
// (else the first number); the others the first number. Empty when there is none.
std::string numberFor(katalox::WorkField field, std::string_view text);

} // namespace kxtool
