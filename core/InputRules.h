#pragma once

#include "core/WorkRecord.h"

#include <string_view>
#include <vector>

namespace katalox {

// The rules a work must meet before the program stores it, as plain functions:
// the window's input fields and checks use them, and so does everything that
// brings works in from outside (kxtool import).

// The character sets of the input fields, as Windows-1252 codes. Code 0 and the
// field separator (8) are in no set.
enum class CharacterSet {
    Letters,   // name-like fields: blank & ( ) , - . / : ; A-Z ^ ` a-z ´ Ä Ö Ü ä ö ü
    Digits,    // 0-9
    ShelfName, // shelf names: blank - A-Z ^ ` a-z ´ Ä Ö Ü ä ö ü
    AnyText,   // every character of Windows-1252 from the blank up, DEL excluded
};
bool inCharacterSet(CharacterSet set, unsigned char code);

// The set of a work field's edit; Signatur has none (it follows the call-number
// grammar of core/Signatur.h), AnyText is given for it.
CharacterSet characterSetOf(WorkField field);
// Bemerkung is the one field that holds line breaks (CR LF).
constexpr bool holdsLineBreaks(WorkField field) {
    return field == WorkField::Bemerkung;
}

// The years a work may carry.
constexpr int kYearMin = 1700;
constexpr int kYearMax = 3000;
// The value of the leading digits of a year text (blanks before them skipped),
// 0 when there are none; stops growing beyond 100000.
int yearValue(std::string_view jahr);
bool isYearInRange(std::string_view jahr);

// The text fields whose blanks at both ends the insert command removes:
// Autoren, Titel, Herausgeber, Verlag, Schlagworte, Ort and Bemerkung.
bool isTrimmedField(WorkField field);
void trimTextFields(WorkRecord& record);

// The required data the work lacks, in the order the insert command checks
// them: Verlag, Autoren, Titel, Ort (each needs a letter or digit), then Jahr
// (at least four characters). Empty when the work is complete.
std::vector<WorkField> missingFields(const WorkRecord& record);

// Windows-1252 upper case of one character (ß, µ, ƒ and letters without a
// capital in the set stay as they are).
unsigned char upperCase1252(unsigned char code);
// A letter place of an input picture ("&&-####"): a letter, not a digit.
bool isPictureLetter(unsigned char code);

} // namespace katalox
