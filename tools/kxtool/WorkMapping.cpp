/*
 * Maps between MARC 21 records and the catalogue's work fields in both directions, driven by one
 * shared table. sourceOfMarc walks the table row by row. For each row it gathers the subfield
 * texts from the record's fields in table order, strips closing punctuation when the leader
 * indicates ISBD, and turns inverted personal names round. piecesOf splits a stored field text
 * back into pieces by its row's Combine rule. marcOfWork uses those pieces to build a MARC record
 * without ISBD punctuation.
 */
#include "tools/kxtool/WorkMapping.h"

#include "tools/kxtool/FieldFit.h"
#include "tools/kxtool/Windows1252Text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace kxtool {

using namespace katalox;

// The table is built once, on the first call, and returned by reference. Within a row, each source
// is searched across all fields before the next source is tried, so for Jahr every 264 $c comes
// before any 260 $c.
const std::vector<FieldMapping>& fieldMappings() {
    static const std::vector<FieldMapping> table = {
        {WorkField::Autoren,
         Combine::Names,
         {{"100", 'a', Role::Author},
          {"110", 'a', Role::Author},
          {"700", 'a', Role::Author},
          {"710", 'a', Role::Author}},
         {"AU", "A1"},
         {"author"}},
        {WorkField::Herausgeber,
         Combine::Names,
         {{"700", 'a', Role::Editor}, {"710", 'a', Role::Editor}},
         {"ED", "A2"},
         {"editor"}},
        {WorkField::Titel, Combine::Title, {{"245", 'a'}, {"245", 'b'}}, {"TI", "T1"}, {"title"}},
        {WorkField::Band, Combine::Number, {{"245", 'n'}, {"490", 'v'}}, {"VL"}, {"volume"}},
        {WorkField::Jahr, Combine::Number, {{"264", 'c'}, {"260", 'c'}}, {"PY", "Y1"}, {"year"}},
        {WorkField::Ort, Combine::First, {{"264", 'a'}, {"260", 'a'}}, {"CY"}, {"address"}},
        {WorkField::Verlag, Combine::First, {{"264", 'b'}, {"260", 'b'}}, {"PB"}, {"publisher"}},
        {WorkField::Auflage, Combine::Number, {{"250", 'a'}}, {"ET"}, {"edition"}},
        {WorkField::Seiten, Combine::Number, {{"300", 'a'}}, {"SP"}, {"pagetotal"}},
        {WorkField::Schlagworte,
         Combine::Keywords,
         {{"650", 'a'}, {"689", 'a'}},
         {"KW"},
         {"keywords"}},
        {WorkField::Bemerkung, Combine::Lines, {{"500", 'a'}}, {"N1"}, {"note"}},
        // RIS and BibTeX have no field for a periodical's Jahrgang: fields of
        // this program's own, named for it.
        {WorkField::Jahrgang, Combine::Number, {{kLocalVolumeField, 'a'}}, {"JG"}, {"jahrgang"}},
        {WorkField::Heftnummer, Combine::Number, {{kLocalVolumeField, 'b'}}, {"IS"}, {"number"}},
        // BibTeX: the call-number field of reference managers (biblatex's
        // "library" also holds the library's name, so it is not read).
        {WorkField::Signatur,
         Combine::First,
         {{"852", 'h'}},
         {"CN"},
         {"call-number", "callnumber"}},
    };
    return table;
}

namespace {

// The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values;
// such bytes are changed only as the current C locale decides.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A field is an editor's when any subfield says so: $4 holding edt, either bare or at the end of a
// relator URI, or $e whose text, with closing punctuation removed and lowercased, is one of the
// four terms listed.
bool isEditor(const MarcRecord::Field& f) {
    for (const MarcRecord::Subfield& s : f.subfields) {
        if (s.code == '4' && (s.text == "edt" || s.text.ends_with("/relators/edt")))
            return true;
        if (s.code == 'e') {
            const std::string term = lowered(withoutClosingPunctuation(s.text));
            if (term == "hrsg" || term == "editor" || term == "herausgeber" ||
                term == "herausgeberin")
                return true;
        }
    }
    return false;
}

// A tag of three characters as one number; kNoTag for any other.
constexpr std::uint32_t kNoTag = 0xFFFFFFFF;
// Packs the three bytes into the low 24 bits, first character lowest, so "245" and "254" give
// different numbers. The top byte stays zero, so no packed tag can equal kNoTag. The caller must
// pass at least three readable characters.
std::uint32_t tagNumber(const char* tag) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 16;
}

// Only 100 and 700 are turned when their first indicator is 1; names from 110 and 710 are copied
// as found.
bool isPersonalName(std::string_view tag) {
    return tag == "100" || tag == "700";
}

} // namespace

// Splits at the first ", " only: "Müller, Anna" gives "Anna Müller", and "Müller, " with nothing
// after the comma gives "Müller". Spaces after the comma are dropped, and later commas stay in the
// moved part, so "A, B, C" gives "B, C A".
std::string turnedName(std::string_view name) {
    const std::size_t comma = name.find(", ");
    if (comma == std::string_view::npos)
        return std::string(name);
    std::string_view rest = name.substr(comma + 2);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    if (rest.empty())
        return std::string(name.substr(0, comma));
    return std::string(rest) + " " + std::string(name.substr(0, comma));
}

// Starts from an empty SourceWork, so each field holds only what this record yields.
SourceWork sourceOfMarc(const MarcRecord& record) {
    SourceWork work;
    sourceOfMarc(record, work);
    return work;
}

// Fills each field's vector in place. found[i] counts the texts written to field i, existing
// strings are overwritten so their capacity is reused, and a vector grows only when this record
// yields more texts than the one before.
void sourceOfMarc(const MarcRecord& record, SourceWork& work) {
    // A leader of 18 characters or fewer counts as ISBD, as does any value at position 18 other
    // than "c" or "n".
    const bool isbd =
        record.leader.size() <= 18 || (record.leader[18] != 'c' && record.leader[18] != 'n');
    // The texts are written over those of the work before, so that their
    // memory serves again; what is left over goes at the end.
    std::array<std::size_t, kWorkFieldCount> found{};
    // Each name field is looked at once for an editor relator, though two
    // rows of the table ask.
    thread_local std::vector<signed char> editor; // -1: not looked at yet
    // The flags are reset to unknown, one per field, for every record. Because they are
    // thread_local, the storage is kept between calls without being shared across threads. The
    // Autoren and Herausgeber rows read the same 700 and 710 fields, so the cached answer saves a
    // second scan.
    editor.assign(record.fields.size(), -1);
    // The fields' tags as numbers, so that each row compares one number.
    thread_local std::vector<std::uint32_t> tags;
    // A tag that is not exactly three characters long gets kNoTag and matches no source.
    tags.clear();
    for (const MarcRecord::Field& f : record.fields)
        tags.push_back(f.tag.size() == 3 ? tagNumber(f.tag.data()) : kNoTag);
    for (const FieldMapping& m : fieldMappings()) {
        std::vector<std::string>& values = work[m.field];
        std::size_t& count = found[static_cast<std::size_t>(m.field)];
        for (const MarcSource& source : m.marc) {
            const std::uint32_t tag = tagNumber(source.tag);
            for (std::size_t k = 0; k < record.fields.size(); ++k) {
                if (tags[k] != tag)
                    continue;
                const MarcRecord::Field& f = record.fields[k];
                if (source.role != Role::Any) {
                    if (editor[k] < 0)
                        editor[k] = isEditor(f) ? 1 : 0;
                    // A name field feeds Herausgeber only when its editor flag is set and Autoren
                    // only when it is clear. For example, a 700 with $4 edt goes to Herausgeber,
                    // and a 100 without a relator goes to Autoren.
                    if ((editor[k] == 1) != (source.role == Role::Editor))
                        continue;
                }
                for (const MarcRecord::Subfield& s : f.subfields) {
                    if (s.code != source.code)
                        continue;
                    // A new string is appended only after every string left over from the previous
                    // record has been used.
                    if (count == values.size())
                        values.emplace_back();
                    std::string& text = values[count++];
                    const std::string_view given =
                        isbd ? withoutClosingPunctuation(s.text) : std::string_view(s.text);
                    // The tag test keeps corporate names in 110 and 710 untouched even when their
                    // first indicator is 1.
                    if (isPersonalName(f.tag) && f.ind1 == '1')
                        text = turnedName(given);
                    else
                        text.assign(given);
                }
            }
        }
    }
    // Truncating to the counts drops texts a longer earlier record left behind; a field this
    // record did not touch becomes empty.
    for (std::size_t i = 0; i < kWorkFieldCount; ++i)
        work.values[i].resize(found[i]);
}

// The stored text is converted to UTF-8 and split by its row's rule: Names and Keywords at ", ",
// Lines at CR LF. Any other rule returns the whole text as one piece, and an empty field gives no
// pieces.
std::vector<std::string> piecesOf(const WorkRecord& work, WorkField field) {
    const std::string text = toUtf8(fieldText(work, field));
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    const auto it = std::find_if(fieldMappings().begin(), fieldMappings().end(),
                                 [&](const FieldMapping& m) { return m.field == field; });
    const Combine combine = it->combine;
    const std::string separator = combine == Combine::Lines ? "\r\n" : ", ";
    if (combine != Combine::Names && combine != Combine::Keywords && combine != Combine::Lines)
        return {text};
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(separator, at);
        // A substr with npos takes the rest of the text, so the last piece is kept. Empty pieces
        // are kept too: "a, , b" gives three pieces, the middle one empty.
        pieces.push_back(text.substr(at, next == std::string::npos ? next : next - at));
        if (next == std::string::npos)
            break;
        at = next + separator.size();
    }
    if (combine == Combine::Keywords) {
        // A keyword given twice would be taken once: the text stays whole.
        std::vector<std::string> sorted = pieces;
        // Sorting a copy puts equal keywords side by side for adjacent_find. For example, "Rom,
        // Kunst, Rom" sorts to Kunst, Rom, Rom and is returned as one piece, as is any text that
        // has an empty piece.
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end() ||
            std::find(sorted.begin(), sorted.end(), "") != sorted.end())
            return {text};
    }
    return pieces;
}

// Fields are added in ascending tag order, with the local volume field last. 245 and 264 are
// always written, even with empty subfields. Every other field appears only when its text is
// non-empty.
MarcRecord marcOfWork(const WorkRecord& work) {
    MarcRecord r;
    // Leader/18 "c": no ISBD punctuation, so the texts come back as they are.
    r.leader = "00000nam a2200000 c 4500";
    const auto text = [&](WorkField f) { return toUtf8(fieldText(work, f)); };
    const auto sub = [](char code, std::string value) {
        return MarcRecord::Subfield{code, std::move(value)};
    };

    // Names as they stand (first indicator 0): the first author in 100, the
    // others and the editors in 700.
    const std::vector<std::string> authors = piecesOf(work, WorkField::Autoren);
    if (!authors.empty())
        r.add("100", '0', ' ', {sub('a', authors.front())});

    // The first indicator is 1 only when a 100 main entry was written. The second indicator, 0,
    // means no leading characters are skipped in filing.
    MarcRecord::Field& title = r.add("245", authors.empty() ? '0' : '1', '0');
    title.subfields.push_back(sub('a', text(WorkField::Titel)));
    if (!text(WorkField::Band).empty())
        title.subfields.push_back(sub('n', text(WorkField::Band)));
    if (!text(WorkField::Auflage).empty())
        r.add("250", ' ', ' ', {sub('a', text(WorkField::Auflage) + ". Aufl.")});
    r.add("264", ' ', '1',
          {sub('a', text(WorkField::Ort)), sub('b', text(WorkField::Verlag)),
           sub('c', text(WorkField::Jahr))});
    if (!text(WorkField::Seiten).empty())
        r.add("300", ' ', ' ', {sub('a', text(WorkField::Seiten) + " S.")});
    for (const std::string& line : piecesOf(work, WorkField::Bemerkung))
        r.add("500", ' ', ' ', {sub('a', line)});
    for (const std::string& keyword : piecesOf(work, WorkField::Schlagworte))
        r.add("650", ' ', '4', {sub('a', keyword)});
    // The loop starts at 1 because the first author is already in 100. The $4 aut relator lets
    // sourceOfMarc return these names to Autoren.
    for (std::size_t i = 1; i < authors.size(); ++i)
        r.add("700", '0', ' ', {sub('a', authors[i]), sub('4', "aut")});
    for (const std::string& name : piecesOf(work, WorkField::Herausgeber))
        r.add("700", '0', ' ', {sub('a', name), sub('e', "Hrsg."), sub('4', "edt")});
    if (!text(WorkField::Signatur).empty())
        r.add("852", ' ', ' ', {sub('h', text(WorkField::Signatur))});
    // $a and $b are each added only when filled, and the field itself only when at least one of
    // them is.
    if (!text(WorkField::Jahrgang).empty() || !text(WorkField::Heftnummer).empty()) {
        MarcRecord::Field& local = r.add(kLocalVolumeField);
        if (!text(WorkField::Jahrgang).empty())
            local.subfields.push_back(sub('a', text(WorkField::Jahrgang)));
        if (!text(WorkField::Heftnummer).empty())
            local.subfields.push_back(sub('b', text(WorkField::Heftnummer)));
    }
    return r;
}

} // namespace kxtool
