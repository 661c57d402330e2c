#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxtool {

// One MARC 21 record in UTF-8: the leader, control fields (tags 001-009) and
// data fields with two indicators and their subfields.
struct MarcRecord {
    struct Subfield {
        char code = 'a';
        std::string text;
    };
    struct Field {
        std::string tag;
        char ind1 = ' ', ind2 = ' ';
        std::string data; // a control field's text
        std::vector<Subfield> subfields;

        // The first subfield of the code, or nullptr.
        const std::string* first(char code) const;
    };
    std::string leader = "00000nam a2200000   4500";
    std::vector<Field> fields;

    Field& add(std::string tag, char ind1 = ' ', char ind2 = ' ');
    Field& add(std::string tag, char ind1, char ind2, std::vector<Subfield> subfields);

    // A reader fills one record again for each record it reads: clear() keeps
    // the fields and subfields as spares, and addReused() and addSubfield()
    // take them again, so that their memory serves the next record.
    void clear();
    Field& addReused(std::string_view tag, char ind1 = ' ', char ind2 = ' ');
    Subfield& addSubfield(Field& field, char code); // an empty subfield

private:
    std::vector<Field> m_spareFields;
    std::vector<Subfield> m_spareSubfields;
};

// Takes one record a reader has read; the record is filled again afterwards.
using RecordSink = std::function<void(const MarcRecord&)>;

// ISO 2709 as MARC 21 has it: records one after the other, each a 24-byte
// leader, a directory of 12-byte entries, the fields ended by 0x1E, subfields
// begun by 0x1F, the record ended by 0x1D. The texts are taken as they stand
// (the reader converts nothing).
class Iso2709 {
public:
    // The records of the text; nothing and `error` set when one is damaged.
    static std::optional<std::vector<MarcRecord>> read(std::string_view bytes, std::string& error);
    // The records of the text one at a time, each read into `record` and
    // handed to `take`; `count` counts them. Returns the number of bytes read:
    // all, or with `partial` those before a record that the text cuts short.
    // Nothing and `error` set when a record is damaged.
    static std::optional<std::size_t> read(std::string_view bytes, MarcRecord& record,
                                           const RecordSink& take, int& count, std::string& error,
                                           bool partial = false);
    // One record; `leader9` is written at leader position 9 ('a' for UTF-8).
    // False, and nothing written, when a field is longer than 9999 bytes or
    // the record longer than 99999.
    static bool write(const MarcRecord& record, std::string& out, char leader9 = 'a');
    // The length of the record that begins the text as its leader gives it
    // (0 when the text does not begin with five digits).
    static std::size_t recordLength(std::string_view bytes);
};

} // namespace kxtool
