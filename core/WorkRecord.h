#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace katalox {

// The field separator of packed work and shelf strings.
constexpr char kFieldSeparator = '\x08';

// One work: fourteen zero-terminated Windows-1252 texts in fixed widths
// (the widths count the terminator).
struct WorkRecord {
    char Autoren[61];
    char Titel[61];
    char Jahr[6];
    char Ort[61];
    char Verlag[61];
    char Herausgeber[61];
    char Schlagworte[61];
    char Bemerkung[181];
    char Band[6];
    char Auflage[6];
    char Jahrgang[6];
    char Heftnummer[6];
    char Seiten[6];
    char Signatur[11];

    void clear();
    bool operator==(const WorkRecord& other) const;
};
static_assert(sizeof(WorkRecord) == 594, "the work record is 594 bytes");

enum class WorkField {
    Autoren,
    Titel,
    Jahr,
    Ort,
    Verlag,
    Herausgeber,
    Schlagworte,
    Bemerkung,
    Band,
    Auflage,
    Jahrgang,
    Heftnummer,
    Seiten,
    Signatur,
};
constexpr int kWorkFieldCount = 14;
constexpr std::size_t kMaxPackedWorkLength = 593;

// Width in bytes (terminator included) and storage of field k in record order.
std::size_t fieldWidth(WorkField f);
// The field's German name as the record has it ("Autoren", ..., "Signatur").
const char* fieldName(WorkField f);
char* fieldData(WorkRecord& r, WorkField f);
const char* fieldData(const WorkRecord& r, WorkField f);
std::string_view fieldText(const WorkRecord& r, WorkField f);
// Copies text into the field, cut to width - 1 characters, zero-filled behind.
void setField(WorkRecord& r, WorkField f, std::string_view text);

std::string packWork(const WorkRecord& r);
// Fills the record from a packed string. Surplus pieces are ignored, missing
// ones leave their fields empty, a piece longer than its field is cut.
void unpackWork(std::string_view packed, WorkRecord& r);
// The Signatur piece of a packed work string, as unpackWork would store it.
std::string_view signaturOfPacked(std::string_view packed);

// Removes blanks (0x20 only) at both ends of the text in a field, in place.
void trimField(char* field, int lastIndex);
// True when the text holds a letter or digit at positions 0..lastIndex before
// its terminator.
bool hasLetterOrDigit(const char* text, int lastIndex);
bool hasLetterOrDigit(std::string_view text);

} // namespace katalox
