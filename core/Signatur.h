#pragma once

#include "core/ShelfList.h"
#include "core/WorkRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace katalox {

// The call-number grammar: a stored call number is a shelf code (two letters
// in upper case), "-" and a running number from 1 to 32767 written without
// leading zeros ("RO-12"). Every part of the program that reads, forms or
// checks a call number asks the functions here.

// The highest running number a shelf can issue (16-bit signed).
constexpr int kMaxRunningNumber = 32767;

// The input pictures the dialogs type call numbers and shelf codes through:
// '&' a letter turned into upper case, '#' a digit, the dash inserted by
// itself. Typing stops at four digits, so the picture reaches numbers up to
// 9999 only.
inline constexpr char kSignaturPicture[] = "&&-####";
inline constexpr char kShelfCodePicture[] = "&&";

// A call number split into its shelf code and running number.
struct SignaturParts {
    std::string code;
    int number = 0;
};

// A shelf code: two letters in upper case (Windows-1252).
bool isShelfCode(std::string_view code);
// A stored call number's parts; nothing for any other text.
std::optional<SignaturParts> parseSignatur(std::string_view text);
// The call number of a code and a running number: code, "-", the number.
std::string makeSignatur(std::string_view code, int number);
// The text as the picture forms it while typing: the code's letters turned
// into upper case, the rest kept.
std::string formSignatur(std::string_view text);

// Gives the record the next call number of the named shelf ("RO-13") and
// advances the shelf's LetzteNummer. Returns the new call number, or nothing
// when the shelf's numbers are used up or the shelf is unknown; then neither
// the record nor the shelf is changed.
[[nodiscard]] std::optional<std::string>
assignSignatur(WorkRecord& record, std::string_view shelfName, ShelfList& shelves);

// The shelf code of a call number: its first two characters (of those before
// a zero byte, as a record's field holds them).
constexpr std::string_view shelfCodeOf(std::string_view signatur) {
    return signatur.substr(0, signatur.find('\0')).substr(0, 2);
}

} // namespace katalox
