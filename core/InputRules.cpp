/*
 * Implements the input rules as table lookups and fixed field lists. makeSet builds one 256-entry
 * flag table per character set at compile time. The trimmed and required lists drive
 * trimTextFields and missingFields, and the year and case helpers work on plain text or single
 * codes.
 */
#include "core/InputRules.h"

#include "core/CharClass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace katalox {
namespace {

using CodeTable = std::array<bool, 256>;

constexpr CodeTable makeSet(CharacterSet set) {
    CodeTable t{};
    // Marks every code from first to last, both included.
    const auto range = [&t](std::size_t first, std::size_t last) {
        for (std::size_t c = first; c <= last; ++c)
            t[c] = true;
    };
    switch (set) {
    case CharacterSet::Letters:
        for (std::size_t c : {0x20u, 0x26u, 0x28u, 0x29u, 0x3Au, 0x3Bu, 0x5Eu, 0xB4u, 0xC4u, 0xD6u,
                              0xDCu, 0xE4u, 0xF6u, 0xFCu})
            t[c] = true;
        range(0x2C, 0x2F);
        range(0x41, 0x5A);
        range(0x60, 0x7A);
        break;
    case CharacterSet::Digits:
        range('0', '9');
        break;
    case CharacterSet::ShelfName:
        for (std::size_t c : {0x20u, 0x2Du, 0x5Eu, 0xB4u, 0xC4u, 0xD6u, 0xDCu, 0xE4u, 0xF6u, 0xFCu})
            t[c] = true;
        range(0x41, 0x5A);
        range(0x60, 0x7A);
        break;
    case CharacterSet::AnyText:
        range(0x20, 0xFF);
        // DEL and the five codes Windows-1252 leaves unassigned.
        for (std::size_t c : {0x7Fu, 0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du})
            t[c] = false;
        break;
    }
    return t;
}

// Indexed by the CharacterSet value, so the entries must follow the enum's declaration order.
constexpr std::array<CodeTable, 4> kSets = {
    makeSet(CharacterSet::Letters),
    makeSet(CharacterSet::Digits),
    makeSet(CharacterSet::ShelfName),
    makeSet(CharacterSet::AnyText),
};

constexpr WorkField kTrimmed[] = {
    WorkField::Autoren,     WorkField::Titel, WorkField::Herausgeber, WorkField::Verlag,
    WorkField::Schlagworte, WorkField::Ort,   WorkField::Bemerkung};

// missingFields reports absent fields in this order.
constexpr WorkField kRequired[] = {WorkField::Verlag, WorkField::Autoren, WorkField::Titel,
                                   WorkField::Ort};

} // namespace

bool inCharacterSet(CharacterSet set, unsigned char code) {
    // code is an unsigned char, so it always lies within the 256 entries.
    return kSets[static_cast<std::size_t>(set)][code];
}

CharacterSet characterSetOf(WorkField field) {
    switch (field) {
    case WorkField::Autoren:
    case WorkField::Ort:
    case WorkField::Verlag:
    case WorkField::Herausgeber:
    case WorkField::Schlagworte:
        return CharacterSet::Letters;
    case WorkField::Jahr:
    case WorkField::Band:
    case WorkField::Auflage:
    case WorkField::Jahrgang:
    case WorkField::Heftnummer:
    case WorkField::Seiten:
        return CharacterSet::Digits;
    case WorkField::Titel:
    case WorkField::Bemerkung:
    case WorkField::Signatur:
        break;
    }
    return CharacterSet::AnyText;
}

int yearValue(std::string_view jahr) {
    std::size_t i = 0;
    while (i < jahr.size() && jahr[i] == ' ')
        ++i;
    int value = 0;
    // Digits are taken only while value is below 100000, so at most six are read: "  1984x" gives
    // 1984, "1234567" gives 123456.
    for (; i < jahr.size() && jahr[i] >= '0' && jahr[i] <= '9' && value < 100000; ++i)
        value = value * 10 + (jahr[i] - '0');
    return value;
}

bool isYearInRange(std::string_view jahr) {
    // The text is cut at its first zero byte, as a fixed-width field carries one; "1699" is out of
    // range, "1700" in.
    const int year = yearValue(jahr.substr(0, jahr.find('\0')));
    return year >= kYearMin && year <= kYearMax;
}

bool isTrimmedField(WorkField field) {
    return std::find(std::begin(kTrimmed), std::end(kTrimmed), field) != std::end(kTrimmed);
}

void trimTextFields(WorkRecord& record) {
    for (WorkField f : kTrimmed)
        trimField(record, f);
}

std::vector<WorkField> missingFields(const WorkRecord& record) {
    std::vector<WorkField> missing;
    for (WorkField f : kRequired)
        if (!hasLetterOrDigit(fieldText(record, f)))
            missing.push_back(f);
    // Only the length of the year text is checked here, not its range.
    if (fieldText(record, WorkField::Jahr).size() < 4)
        missing.push_back(WorkField::Jahr);
    return missing;
}

unsigned char upperCase1252(unsigned char code) {
    // These codes lie 0x20 above their capitals: 'a' (0x61) gives 'A' (0x41).
    if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7))
        return static_cast<unsigned char>(code - 0x20);
    switch (code) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        return static_cast<unsigned char>(code - 0x10);
    case 0xFF: // ÿ
        return 0x9F;
    default:
        return code;
    }
}

bool isPictureLetter(unsigned char code) {
    // Removes the ASCII digits from whatever isLetterOrDigit accepts.
    return isLetterOrDigit(code) && !(code >= '0' && code <= '9');
}

} // namespace katalox
