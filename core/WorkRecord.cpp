/*
 * Lays the fourteen fields out in the record by offsetof, reads and writes them as fixed texts,
 * and converts between a record and a packed string of its texts joined by kFieldSeparator. clear
 * and operator== work on the raw bytes of the whole record, so the bytes behind each terminator
 * count. Unpacking clears first and trimming zero-fills, so equal texts give equal records.
 */
#include "core/WorkRecord.h"

#include "core/CharClass.h"
#include "core/FixedText.h"

#include <array>
#include <cstring>

namespace katalox {
namespace {

// Where each field starts in the record.
constexpr std::array<std::size_t, kWorkFieldCount> kOffsets = {
    offsetof(WorkRecord, Autoren),     offsetof(WorkRecord, Titel),
    offsetof(WorkRecord, Jahr),        offsetof(WorkRecord, Ort),
    offsetof(WorkRecord, Verlag),      offsetof(WorkRecord, Herausgeber),
    offsetof(WorkRecord, Schlagworte), offsetof(WorkRecord, Bemerkung),
    offsetof(WorkRecord, Band),        offsetof(WorkRecord, Auflage),
    offsetof(WorkRecord, Jahrgang),    offsetof(WorkRecord, Heftnummer),
    offsetof(WorkRecord, Seiten),      offsetof(WorkRecord, Signatur),
};

} // namespace

void WorkRecord::clear() {
    std::memset(this, 0, sizeof(*this));
}

bool WorkRecord::operator==(const WorkRecord& other) const {
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}

const char* fieldName(WorkField f) {
    static constexpr const char* kNames[kWorkFieldCount] = {
        "Autoren",   "Titel", "Jahr",    "Ort",      "Verlag",     "Herausgeber", "Schlagworte",
        "Bemerkung", "Band",  "Auflage", "Jahrgang", "Heftnummer", "Seiten",      "Signatur"};
    // Indexed by the enum value, in the same order as kOffsets.
    return kNames[static_cast<std::size_t>(f)];
}

char* fieldData(WorkRecord& r, WorkField f) {
    return reinterpret_cast<char*>(&r) + kOffsets[static_cast<std::size_t>(f)];
}

const char* fieldData(const WorkRecord& r, WorkField f) {
    return reinterpret_cast<const char*>(&r) + kOffsets[static_cast<std::size_t>(f)];
}

std::string_view fieldText(const WorkRecord& r, WorkField f) {
    return fixedText(fieldData(r, f), fieldWidth(f));
}

void setField(WorkRecord& r, WorkField f, std::string_view text) {
    setFixedText(fieldData(r, f), fieldWidth(f), text);
}

void appendPackedWork(const WorkRecord& r, std::string& out) {
    for (int k = 0; k < kWorkFieldCount; ++k) {
        if (k > 0)
            out.push_back(kFieldSeparator);
        out.append(fieldText(r, static_cast<WorkField>(k)));
    }
}

std::string packWork(const WorkRecord& r) {
    // One separator between each pair of the fourteen fields makes 13 plus the text lengths, so an
    // all-empty record packs to 13 bytes.
    std::size_t length = kWorkFieldCount - 1;
    for (int k = 0; k < kWorkFieldCount; ++k)
        length += fieldText(r, static_cast<WorkField>(k)).size();
    // The exact length: reserving the longest work for each work made most
    // of the cost of packing many.
    std::string out;
    out.reserve(length);
    appendPackedWork(r, out);
    return out;
}

void unpackWork(std::string_view packed, WorkRecord& r) {
    // Clearing first leaves fields with no piece empty and puts zeros behind every text.
    r.clear();
    std::size_t start = 0;
    for (int k = 0; k < kWorkFieldCount && start <= packed.size(); ++k) {
        std::size_t end = packed.find(kFieldSeparator, start);
        if (end == std::string_view::npos)
            end = packed.size();
        std::string_view piece = packed.substr(start, end - start);
        // A terminator inside a piece ends its text, as it would in a C string.
        if (const auto z = piece.find('\0'); z != std::string_view::npos)
            piece = piece.substr(0, z);
        setField(r, static_cast<WorkField>(k), piece);
        // With no separator left, the later fields stay empty. For A, separator, B the record gets
        // Autoren A and Titel B; a trailing separator gives one more empty piece.
        if (end == packed.size())
            break;
        start = end + 1;
    }
}

std::string_view signaturOfPacked(std::string_view packed) {
    std::size_t start = 0;
    // Skips the thirteen separators before Signatur; fewer of them mean there is no Signatur
    // piece.
    for (int k = 0; k < kWorkFieldCount - 1; ++k) {
        const std::size_t sep = packed.find(kFieldSeparator, start);
        if (sep == std::string_view::npos)
            return {};
        start = sep + 1;
    }
    std::string_view piece = packed.substr(start);
    // Drops any surplus pieces behind Signatur.
    piece = piece.substr(0, piece.find(kFieldSeparator));
    piece = piece.substr(0, piece.find('\0'));
    // Cut to the field's mostCharacters, the same limit packedField uses.
    return piece.substr(0, mostCharacters(WorkField::Signatur));
}

void trimField(char* field, int lastIndex) {
    // Clears blanks and zeros from the end back to the last other byte.
    for (int i = lastIndex; i >= 0 && (field[i] == ' ' || field[i] == '\0'); --i)
        field[i] = '\0';
    int lead = 0;
    while (lead <= lastIndex && field[lead] == ' ')
        ++lead;
    // Example with lastIndex 4: "  ab " loses its last blank above, lead is 2, "ab" moves to the
    // front, and the three bytes behind it become zero.
    if (lead > 0) {
        const std::size_t len =
            fixedText(field + lead, static_cast<std::size_t>(lastIndex + 1 - lead)).size();
        std::memmove(field, field + lead, len);
        // Zeros behind the text, as after unpacking, so equal texts give equal records.
        std::memset(field + len, 0, static_cast<std::size_t>(lastIndex + 1) - len);
    }
}

void trimField(WorkRecord& r, WorkField f) {
    trimField(fieldData(r, f), lastIndex(f));
}

bool hasLetterOrDigit(const char* text, int lastIndex) {
    // Stops at the terminator or after lastIndex, whichever comes first.
    for (int i = 0; i <= lastIndex && text[i] != '\0'; ++i)
        if (isLetterOrDigit(static_cast<unsigned char>(text[i])))
            return true;
    return false;
}

bool hasLetterOrDigit(std::string_view text) {
    for (char c : text) {
        // As in the other overload, a zero byte ends the text, even inside the view.
        if (c == '\0')
            break;
        if (isLetterOrDigit(static_cast<unsigned char>(c)))
            return true;
    }
    return false;
}

} // namespace katalox
