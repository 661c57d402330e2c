#pragma once

// One table of texts given as call numbers and one of texts given as shelf
// codes, with what every part of the program that takes them makes of each:
// the grammar (core/Signatur.h), the dialogs' fields with their pictures,
// kxtool check, import (CSV; MARC, RIS and BibTeX call numbers take the same
// path) and print. The tests of each part run the whole table. Where the parts
// differ, `why` says why. Texts are Windows-1252.

#include <ostream>

namespace katalox::testing {

struct SignaturCase {
    const char* name;
    const char* text;
    // parseSignatur takes it: the program stores it and reads it as it is.
    bool stored;
    // The call-number field of the go-to and search dialogs (picture
    // "&&-####", nine characters) after the text is typed key by key: what
    // it shows, and whether that fills the picture (the check on leaving
    // passes; the dialogs look it up as it is).
    const char* typed;
    bool typedComplete;
    // kxtool check passes a works file holding it on a shelf that has its code.
    bool checked;
    // kxtool import stores a work with this call number; nullptr: refused.
    const char* imported;
    // kxtool print takes the word as this call number; nullptr: not a call number.
    const char* printed;
    const char* why;
};

// The shelves of the libraries the tools' tests use, by code: every code a
// case below has, with room for every number.
inline constexpr const char* kCaseShelfCodes[] = {"RO", "\xC4\xD6", "\x8A\x8E", "\xDF\xDF"};

inline constexpr const char* kFormed =
    "typing, import and print form the code's letters into upper case as the field does; a "
    "file holding it is reported, as the window finds no shelf for it and moves the work "
    "when it is changed";
inline constexpr const char* kLookUpOnly =
    "the field's text is only looked up, never stored: it finds no work, as no stored call "
    "number has a leading zero or the number 0";
inline constexpr const char* kFourDigits =
    "the picture takes four digits: call numbers past 9999 cannot be typed (the dialogs only "
    "look up)";
inline constexpr const char* kDashByItself =
    "the field puts the dash in by itself and drops keys that fit no place; import and print "
    "take the text as written";
inline constexpr const char* kBlanksAround =
    "import takes every value without the blanks around it, as cells of a spreadsheet often "
    "carry them; the field drops the blank key; print takes the word as written";

inline constexpr SignaturCase kSignaturCases[] = {
    {"Plain", "RO-12", true, "RO-12", true, true, "RO-12", "RO-12", ""},
    {"One", "RO-1", true, "RO-1", true, true, "RO-1", "RO-1", ""},
    {"FourDigits", "RO-9999", true, "RO-9999", true, true, "RO-9999", "RO-9999", ""},
    {"Highest", "RO-32767", true, "RO-3276", true, true, "RO-32767", "RO-32767", kFourDigits},
    {"PastTheHighest", "RO-32768", false, "RO-3276", true, false, nullptr, nullptr, kFourDigits},
    {"SixDigits", "RO-123456", false, "RO-1234", true, false, nullptr, nullptr, kFourDigits},
    {"LowerCase", "ro-5", false, "RO-5", true, false, "RO-5", "RO-5", kFormed},
    {"MixedCase", "Ro-5", false, "RO-5", true, false, "RO-5", "RO-5", kFormed},
    {"Umlauts", "\xC4\xD6-7", true, "\xC4\xD6-7", true, true, "\xC4\xD6-7", "\xC4\xD6-7", ""},
    {"UmlautsLowerCase", "\xE4\xF6-7", false, "\xC4\xD6-7", true, false, "\xC4\xD6-7", "\xC4\xD6-7",
     kFormed},
    {"LettersOf1252", "\x8A\x8E-3", true, "\x8A\x8E-3", true, true, "\x8A\x8E-3", "\x8A\x8E-3", ""},
    {"LettersOf1252LowerCase", "\x9A\x9E-3", false, "\x8A\x8E-3", true, false, "\x8A\x8E-3",
     "\x8A\x8E-3", kFormed},
    {"LettersWithoutCapital", "\xDF\xDF-2", true, "\xDF\xDF-2", true, true, "\xDF\xDF-2",
     "\xDF\xDF-2", ""},
    {"LeadingZero", "RO-05", false, "RO-05", true, false, nullptr, nullptr, kLookUpOnly},
    {"LeadingZeros", "RO-0001", false, "RO-0001", true, false, nullptr, nullptr, kLookUpOnly},
    {"Zero", "RO-0", false, "RO-0", true, false, nullptr, nullptr, kLookUpOnly},
    {"NoHyphen", "RO5", false, "RO-5", true, false, nullptr, nullptr, kDashByItself},
    {"BlankForHyphen", "RO 5", false, "RO-5", true, false, nullptr, nullptr, kDashByItself},
    {"BlankBefore", " RO-5", false, "RO-5", true, false, "RO-5", nullptr, kBlanksAround},
    {"BlankAfter", "RO-5 ", false, "RO-5", true, false, "RO-5", nullptr, kBlanksAround},
    {"LetterAfterNumber", "RO-1a", false, "RO-1", true, false, nullptr, nullptr, kDashByItself},
    {"SecondHyphen", "RO-12-", false, "RO-12", true, false, nullptr, nullptr, kDashByItself},
    {"DigitInCode", "R1-5", false, "R", false, false, nullptr, nullptr, ""},
    {"OneLetterCode", "R-15", false, "R", false, false, nullptr, nullptr, ""},
    {"SignInCode", "R\xD7-1", false, "R", false, false, nullptr, nullptr, ""},
    {"DigitsOnly", "12-3", false, "", false, false, nullptr, nullptr, ""},
    {"NoNumber", "RO-", false, "RO-", false, false, nullptr, nullptr, ""},
    {"Empty", "", false, "", false, false, nullptr, nullptr,
     "an empty call number asks for the shelf's next one; without a shelf import refuses it"},
};

struct ShelfCodeCase {
    const char* name;
    const char* text;
    // isShelfCode takes it.
    bool code;
    // The code field of the new-shelf dialog (picture "&&", two characters)
    // after the text is typed key by key, and whether that fills the picture.
    const char* typed;
    bool typedComplete;
    // kxtool check passes a shelves file holding a shelf with this code.
    bool checked;
    // kxtool import makes a shelf with this code; nullptr: refused.
    const char* imported;
    // kxtool print --shelf takes it as this code; nullptr: wrong usage.
    const char* printed;
    const char* why;
};

inline constexpr const char* kCodeFormed =
    "typing, import and print form the letters into upper case; a file's code in lower case is "
    "reported, as every call number the shelf issues would be refused";

inline constexpr ShelfCodeCase kShelfCodeCases[] = {
    {"Plain", "RO", true, "RO", true, true, "RO", "RO", ""},
    {"LowerCase", "ro", false, "RO", true, false, "RO", "RO", kCodeFormed},
    {"Umlauts", "\xC4\xD6", true, "\xC4\xD6", true, true, "\xC4\xD6", "\xC4\xD6", ""},
    {"UmlautsLowerCase", "\xE4\xF6", false, "\xC4\xD6", true, false, "\xC4\xD6", "\xC4\xD6",
     kCodeFormed},
    {"LettersWithoutCapital", "\xDF\xDF", true, "\xDF\xDF", true, true, "\xDF\xDF", "\xDF\xDF", ""},
    {"Digit", "R1", false, "R", false, false, nullptr, nullptr, ""},
    {"Hyphen", "R-", false, "R", false, false, nullptr, nullptr, ""},
    {"OneLetter", "R", false, "R", false, false, nullptr, nullptr, ""},
    {"ThreeLetters", "ROM", false, "RO", true, false, nullptr, nullptr,
     "the field holds two characters and drops the third key; import, check and print take the "
     "text as written"},
    {"Empty", "", false, "", false, false, nullptr, nullptr, ""},
};

// The tests that run the tables are named after the cases.
inline void PrintTo(const SignaturCase& c, std::ostream* os) {
    *os << c.name;
}
inline void PrintTo(const ShelfCodeCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace katalox::testing
