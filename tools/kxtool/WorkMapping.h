#pragma once

#include "tools/kxtool/MarcRecord.h"

#include "core/WorkRecord.h"

#include <array>
#include <string>
#include <vector>

namespace kxtool {

// A work as a catalogue record or a reference list gives it: per work field
// the texts (UTF-8) the mapping found, in order, before they are fitted.
struct SourceWork {
    std::array<std::vector<std::string>, katalox::kWorkFieldCount> values;

    std::vector<std::string>& operator[](katalox::WorkField f) {
        return values[static_cast<std::size_t>(f)];
    }
    const std::vector<std::string>& operator[](katalox::WorkField f) const {
        return values[static_cast<std::size_t>(f)];
    }
};

// How the texts found for one field become its text.
enum class Combine {
    Names,    // each name, joined by ", "
    Keywords, // each once, joined by ", "
    Lines,    // one line each (Bemerkung)
    Title,    // joined by ". " (title and subtitle)
    First,    // the first one
    Number,   // the number the field's rule takes from the first one
};

// Where the MARC 21 mapping looks for a field's texts.
enum class Role {
    Any,
    Author, // a name without an editor relator
    Editor, // a name with $4 edt or $e "Hrsg."/"editor"
};
struct MarcSource {
    const char* tag;
    char code;
    Role role = Role::Any;
};

// One row of the mapping that import and dump share. The README gives it as a table.
struct FieldMapping {
    katalox::WorkField field;
    Combine combine;
    std::vector<MarcSource> marc;    // read in this order; dump writes the first
    std::vector<const char*> ris;    // read all; dump writes the first
    std::vector<const char*> bibtex; // read all; dump writes the first
};
const std::vector<FieldMapping>& fieldMappings();

// The local field in which this program keeps Jahrgang ($a) and Heftnummer ($b).
inline constexpr const char* kLocalVolumeField = "987";

// The texts of a MARC 21 record. Unless the leader says that the record has no
// ISBD punctuation (leader/18 "c" or "n"), the punctuation that ends subfields
// is removed; personal names entered "Nachname, Vorname" (first indicator 1)
// are turned round.
SourceWork sourceOfMarc(const MarcRecord& record);
// The same into `work`, whose texts are replaced (their memory serves again).
void sourceOfMarc(const MarcRecord& record, SourceWork& work);
// The MARC 21 record of a work (UTF-8, no ISBD punctuation).
MarcRecord marcOfWork(const katalox::WorkRecord& work);

// "Nachname, Vorname" as "Vorname Nachname"; a name without comma as it stands.
std::string turnedName(std::string_view name);
// A field's text split at ", " (names and keywords), or at line breaks (Bemerkung).
std::vector<std::string> piecesOf(const katalox::WorkRecord& work, katalox::WorkField field);

} // namespace kxtool
