#pragma once

#include "core/FieldWidths.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace katalox {

// The field separator of packed work and shelf strings.
constexpr char kFieldSeparator = '\x08';

// One work: fourteen zero-terminated Windows-1252 texts in fixed widths
// (the widths count the terminator).
struct WorkRecord {
    char Autoren[fieldWidth(WorkField::Autoren)];
    char Titel[fieldWidth(WorkField::Titel)];
    char Jahr[fieldWidth(WorkField::Jahr)];
    char Ort[fieldWidth(WorkField::Ort)];
    char Verlag[fieldWidth(WorkField::Verlag)];
    char Herausgeber[fieldWidth(WorkField::Herausgeber)];
    char Schlagworte[fieldWidth(WorkField::Schlagworte)];
    char Bemerkung[fieldWidth(WorkField::Bemerkung)];
    char Band[fieldWidth(WorkField::Band)];
    char Auflage[fieldWidth(WorkField::Auflage)];
    char Jahrgang[fieldWidth(WorkField::Jahrgang)];
    char Heftnummer[fieldWidth(WorkField::Heftnummer)];
    char Seiten[fieldWidth(WorkField::Seiten)];
    char Signatur[fieldWidth(WorkField::Signatur)];

    void clear();
    bool operator==(const WorkRecord& other) const;
};
static_assert(sizeof(WorkRecord) == 594, "the work record is 594 bytes");
static_assert(kMaxPackedWorkLength == 593, "the longest packed work has 593 characters");

// The field's German name as the record has it ("Autoren", ..., "Signatur").
const char* fieldName(WorkField f);
char* fieldData(WorkRecord& r, WorkField f);
const char* fieldData(const WorkRecord& r, WorkField f);
std::string_view fieldText(const WorkRecord& r, WorkField f);
// Copies text into the field, cut to width - 1 characters, zero-filled behind.
void setField(WorkRecord& r, WorkField f, std::string_view text);

std::string packWork(const WorkRecord& r);
// Appends the packed work to `out`.
void appendPackedWork(const WorkRecord& r, std::string& out);
// Fills the record from a packed string. Surplus pieces are ignored, missing
// ones leave their fields empty, a piece longer than its field is cut.
void unpackWork(std::string_view packed, WorkRecord& r);
// The Signatur piece of a packed work string, as unpackWork would store it.
std::string_view signaturOfPacked(std::string_view packed);

// Removes blanks (0x20 only) at both ends of the text in a field, in place.
void trimField(char* field, int lastIndex);
void trimField(WorkRecord& r, WorkField f);
// True when the text holds a letter or digit at positions 0..lastIndex before
// its terminator.
bool hasLetterOrDigit(const char* text, int lastIndex);
bool hasLetterOrDigit(std::string_view text);

} // namespace katalox
