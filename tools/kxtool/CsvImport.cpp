/*
 * Imports a CSV text into a library. run() sniffs the encoding and delimiter, reading a CsvSource
 * once for that and then rewinding it, and begin() resets the counters and refuses UTF-16.
 * readText() then drives readAll() over a CsvReader and reads the rest of the text for its quoting
 * problems. readAll() finds the first header row. For a new library, readShelves() reads the shelf
 * section and leaves the works' header row in `row`; for AddWorks the shelves are a copy of the
 * library's own, and readWorks() matches the works' header and hands each decoded row to a
 * WorkIntake that collects packed works in `added`. Every problem goes through error(), which
 * counts them all but keeps only the first kMaxReportedErrors, and the library is stored into only
 * while that count is zero.
 */
#include "tools/kxtool/CsvImport.h"

#include "tools/kxtool/Windows1252Text.h"
#include "tools/kxtool/WorkIntake.h"

#include "core/CaseFold.h"
#include "core/InputRules.h"
#include "core/Signatur.h"
#include "core/TextCompare.h"
#include "core/Windows1252Table.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

namespace kxtool {
namespace {

using namespace katalox;

// The one column of a works table that is not a work field: the shelf, matched after all
// kWorkFieldCount fields.
constexpr const char* kRegal = "Regal";
// The shelf section's columns in the order readShelves indexes them: 0 and 1 are required, 2 may
// be absent.
constexpr std::array<const char*, 3> kShelfColumns = {"Name", "Kurzbezeichnung", "LetzteNummer"};

// A byte-order mark of UTF-16, or a first character with one zero byte of two
// (a header row begins with a letter, never with a zero byte).
bool looksLikeUtf16(std::string_view bytes) {
    // Fewer than two bytes cannot hold a UTF-16 character, so such a text is read as single-byte
    // text.
    if (bytes.size() < 2)
        return false;
    const std::string_view start = bytes.substr(0, 2);
    // The last test is an exclusive or: exactly one of the two bytes is zero, as for an ASCII
    // letter in either byte order, while two zero bytes or none do not count.
    return start == "\xFF\xFE" || start == "\xFE\xFF" || ((start[0] == '\0') != (start[1] == '\0'));
}

} // namespace

// Which column of a header row holds which of the known names.
struct CsvImport::Columns {
    std::vector<int> position;       // per known name: its column, or -1
    std::vector<std::string> header; // per column: its header name, UTF-8

    int of(std::size_t known) const { return position[known]; }
    // The header name of a known column, or the known name when it is absent.
    std::string name(std::size_t known, const char* fallback) const {
        // With position {2, -1} and header {"x", "y", "NAME"}, name(0, ...) gives "NAME" and
        // name(1, "Kurzbezeichnung") gives the fallback.
        return position[known] >= 0 ? header[static_cast<std::size_t>(position[known])] : fallback;
    }
};

// Compares fieldCount, not fields.size(): the reader stores no more fields than the header has, so
// only the count shows a row that is too long.
bool CsvImport::fitsHeader(const CsvTable::Record& row, const CsvTable::Record& head) {
    if (row.fieldCount == head.fields.size())
        return true;
    error(row.line, "",
          std::to_string(row.fieldCount) + " fields, the header row has " +
              std::to_string(head.fields.size()));
    return false;
}

// Reading with kMostColumns as the limit stores at most that many fields but still counts all of
// them, so a wider row is seen without being kept; empty lines and rows of empty fields are passed
// over.
CsvImport::Header CsvImport::nextHeader(CsvReader& reader, CsvTable::Record& row) {
    while (reader.next(row, kMostColumns))
        if (!row.blank()) {
            if (row.fieldCount <= kMostColumns)
                return Header::Found;
            // The column named is the first one past the limit.
            error(row.line, "column " + std::to_string(kMostColumns + 1),
                  std::to_string(row.fieldCount) + " columns; a header row has at most " +
                      std::to_string(kMostColumns));
            return Header::TooWide;
        }
    return Header::None;
}

// m_errorCount counts every error, including those past the kept list; callers test the count, not
// m_errors, to know whether the text is sound.
void CsvImport::error(int line, std::string column, std::string reason) {
    ++m_errorCount;
    if (m_errors.size() < kMaxReportedErrors)
        m_errors.push_back({line, std::move(column), std::move(reason)});
}

std::string CsvImport::format(const Error& e) {
    std::string out = std::to_string(e.line) + ":";
    if (!e.column.empty())
        out += e.column + ":";
    return out + " " + e.reason;
}

// A Windows-1252 file's bytes are taken unchanged; a UTF-8 file's go through fromUtf8, and on
// failure `refusal` tells whether the bytes were invalid or which character could not be stored.
std::optional<std::string> CsvImport::decode(const CsvTable::Field& field,
                                             const std::string& column) {
    std::optional<std::string> text;
    Utf8Refusal refusal;
    if (m_encoding == TextEncoding::Windows1252)
        text = field.text;
    else
        text = fromUtf8(field.text, refusal);
    // The quote is dropped only from a decoded text, so a cell that is just ' becomes empty.
    if (text && m_options.spreadsheet && text->starts_with('\''))
        text->erase(0, 1);
    if (!text) {
        error(field.line, column,
              refusal.invalid ? "bytes that are not UTF-8 (for a Windows-1252 file give --encoding "
                                "windows-1252)"
                              : "the character " + describeCharacter(refusal.character) +
                                    " cannot be stored: the library holds Windows-1252 text");
    }
    return text;
}

namespace {

// Matches a header row against the known column names (letter case ignored).
// Reports unknown, repeated and missing required columns; false if any.
template <typename Report>
bool matchHeader(const CsvTable::Record& row, const std::vector<std::string>& known,
                 const std::vector<bool>& required, TextEncoding encoding, Report report,
                 std::vector<int>& position, std::vector<std::string>& header) {
    bool ok = true;
    // Every known name starts absent; the first column that matches sets its entry, so a later
    // match is seen as a repeat.
    position.assign(known.size(), -1);
    header.clear();
    // The comma-separated known names, quoted in each unknown-column message.
    std::string list;
    for (const std::string& k : known)
        list += (list.empty() ? "" : ", ") + k;
    for (std::size_t c = 0; c < row.fields.size(); ++c) {
        const std::string& raw = row.fields[c].text;
        // Printed in messages: control bytes escaped, a long name cut.
        std::string name = printable(encoding == TextEncoding::Utf8 ? raw : toUtf8(raw));
        // A column with no printable name is called by its 1-based number, e.g. "column 3" for c
        // == 2.
        if (name.empty())
            name = "column " + std::to_string(c + 1);
        header.push_back(name);
        // Matching uses the raw bytes, trimmed and case-folded; `name` serves only the messages.
        // Each known name is folded the same way for every comparison.
        const std::string key = foldedCase(withoutBlanksAround(raw));
        std::size_t k = 0;
        while (k < known.size() && foldedCase(known[k]) != key)
            ++k;
        if (k == known.size()) {
            report(row.line, name, "unknown column; the columns are " + list);
            ok = false;
        } else if (position[k] >= 0) {
            // The first matching column keeps its position; the repeat only makes the header fail.
            report(row.line, name, "column given twice");
            ok = false;
        } else {
            position[k] = static_cast<int>(c);
        }
    }
    // Required columns are checked after all columns, so each missing one is reported once, under
    // its known name, since it has no header name.
    for (std::size_t k = 0; k < known.size(); ++k)
        if (required[k] && position[k] < 0) {
            report(row.line, known[k], "required column missing");
            ok = false;
        }
    return ok;
}

} // namespace

bool CsvImport::readShelves(CsvReader& reader, CsvTable::Record& row, ShelfList& shelves) {
    const auto report = [this](int line, std::string column, std::string reason) {
        error(line, std::move(column), std::move(reason));
    };
    // A copy, because `row` is reused for every later record and must end up holding the works'
    // header.
    const CsvTable::Record head = row;
    Columns cols;
    const std::vector<std::string> known(kShelfColumns.begin(), kShelfColumns.end());
    // A header with an Autoren column is a works table given without --add; it is refused with
    // this one message instead of an unknown-column error for each of its columns.
    bool looksLikeWorks = false;
    for (const CsvTable::Field& f : head.fields)
        looksLikeWorks |= foldedCase(withoutBlanksAround(f.text)) == "AUTOREN";
    if (looksLikeWorks) {
        error(head.line, "",
              "a table of works: a new library starts with its shelves (Name, Kurzbezeichnung, "
              "LetzteNummer), an empty line, then the works; give --add to add works to a "
              "library");
        return false;
    }
    // Name and Kurzbezeichnung are required, LetzteNummer may be absent.
    if (!matchHeader(head, known, {true, true, false}, m_encoding, report, cols.position,
                     cols.header))
        return false;

    // Each maps a folded name or code to the line that first had it, for the duplicate message.
    std::unordered_map<std::string, int> names, codes; // folded → line
    int count = 0;
    // The section ends at its first blank row; reading at the header's width keeps a wider row
    // from growing `row`.
    while (reader.next(row, head.fields.size()) && !row.blank()) {
        if (!fitsHeader(row, head))
            continue;
        // Rows past the limit are reported once, at the first of them, and then skipped.
        if (++count > ShelfList::kMaxShelves) {
            if (count == ShelfList::kMaxShelves + 1)
                error(row.line, "", "more than 16379 shelves");
            continue;
        }
        // Indexes without a check: columns 0 and 1 are required by matchHeader, and column 2 is
        // read only after cols.of(2) >= 0.
        const auto cell = [&](std::size_t k) -> const CsvTable::Field& {
            return row.fields[static_cast<std::size_t>(cols.of(k))];
        };
        // A faulty row still lends its code to the works' checks, so that
        // their call numbers are not reported as well.
        bool ok = true;
        const std::string nameColumn = cols.name(0, kShelfColumns[0]);
        std::optional<std::string> name = decode(cell(0), nameColumn);
        if (name) {
            // firstRefused gives the offset of the first byte outside AnyText, or npos; that byte
            // is mapped to its Unicode character for the message.
            const std::size_t bad = firstRefused(*name, CharacterSet::AnyText, false);
            if (bad != std::string::npos) {
                error(cell(0).line, nameColumn,
                      "the character " +
                          describeCharacter(
                              katalox::unicodeOf(static_cast<unsigned char>((*name)[bad]))) +
                          " is not allowed; a shelf name takes " +
                          describeSet(CharacterSet::AnyText));
                ok = false;
            } else if (name->size() > mostCharacters(ShelfField::Name)) {
                error(cell(0).line, nameColumn,
                      std::to_string(name->size()) + " characters, at most " +
                          std::to_string(mostCharacters(ShelfField::Name)));
                ok = false;
            } else if (!hasLetterOrDigit(*name)) {
                error(cell(0).line, nameColumn, "a shelf name needs a letter or digit");
                ok = false;
            } else if (const auto [it, fresh] = names.emplace(foldedCase(*name), row.line);
                       !fresh) {
                error(cell(0).line, nameColumn,
                      "the shelf " + quoted(*name) + " is on line " + std::to_string(it->second) +
                          " already");
                ok = false;
            }
        }

        const std::string codeColumn = cols.name(1, kShelfColumns[1]);
        std::optional<std::string> code = decode(cell(1), codeColumn);
        if (code) {
            *code = formSignatur(*code);
            // The code is formed by formSignatur before this test and the duplicate check, so both
            // see the formed code.
            if (!isShelfCode(*code)) {
                error(cell(1).line, codeColumn, quoted(*code) + " is not a code of two letters");
                // Without a code the shelf is not inserted at all, while a faulty name or number
                // only blanks that value.
                code.reset();
            } else if (const auto [it, fresh] = codes.emplace(foldedCase(*code), row.line);
                       !fresh) {
                error(cell(1).line, codeColumn,
                      "the code " + quoted(*code) + " is on line " + std::to_string(it->second) +
                          " already");
                code.reset();
            }
        }

        std::string number = "0"; // a new shelf's, when the column is absent or empty
        // An empty cell counts like an absent column and keeps "0".
        if (cols.of(2) >= 0 && !cell(2).text.empty()) {
            const std::string numberColumn = cols.name(2, kShelfColumns[2]);
            const std::optional<std::string> text = decode(cell(2), numberColumn);
            if (!text) {
                ok = false;
            } else if (text->size() > mostCharacters(ShelfField::LetzteNummer) ||
                       !std::all_of(text->begin(), text->end(),
                                    [](char c) { return c >= '0' && c <= '9'; })) {
                // Reached for more characters than the field holds or for any byte other than an
                // ASCII digit, e.g. "12a" or "-5".
                error(cell(2).line, numberColumn,
                      quoted(*text) + " is not a number of 1 to 7 digits");
                ok = false;
            } else {
                number = *text;
            }
        }
        // Cannot fail: the list is new and the rows past its room are refused above.
        if (code)
            static_cast<void>(
                shelves.insertShelf(makeShelf(ok && name ? *name : "", *code, ok ? number : "0")));
    }
    // The empty line between the sections, and any further empty lines.
    const Header works = nextHeader(reader, row);
    // None means the text ended after the shelves. TooWide was reported by nextHeader already;
    // both give false, but only None is reported here.
    if (works == Header::None)
        error(reader.lastLine(), "",
              "the works are missing: after the shelves an empty line, then the header row of "
              "the works");
    return works == Header::Found;
}

void CsvImport::readWorks(CsvReader& reader, CsvTable::Record& row, ShelfList& shelves,
                          const Catalogue* existing, WorkIntake::Taken& added) {
    const auto report = [this](int line, std::string column, std::string reason) {
        error(line, std::move(column), std::move(reason));
    };
    const CsvTable::Record head = row;
    std::vector<std::string> known;
    std::vector<bool> required;
    // Known columns follow the WorkField order, so entry k of `known` is field k; Autoren, Titel,
    // Jahr, Ort and Verlag are required.
    for (int k = 0; k < kWorkFieldCount; ++k) {
        known.emplace_back(fieldName(static_cast<WorkField>(k)));
        const WorkField f = static_cast<WorkField>(k);
        required.push_back(f == WorkField::Autoren || f == WorkField::Titel ||
                           f == WorkField::Jahr || f == WorkField::Ort || f == WorkField::Verlag);
    }
    // The shelf column comes last, at index kWorkFieldCount, and may be absent.
    const std::size_t regal = known.size();
    known.emplace_back(kRegal);
    required.push_back(false);
    Columns cols;
    if (!matchHeader(head, known, required, m_encoding, report, cols.position, cols.header))
        return;

    // The intake works on the shelf list, which holds the new shelves or the copy of the library's
    // own, and on the existing catalogue, which is null for a new library.
    WorkIntake intake(shelves, existing, {});
    const std::string regalColumn = cols.name(regal, kRegal);
    // Unlike the shelf section, blank rows here are passed over, and the section runs to the end
    // of the text.
    while (reader.next(row, head.fields.size())) {
        if (row.blank())
            continue;
        if (!fitsHeader(row, head))
            continue;
        // Null for an absent column, which leaves that field unset in `texts`.
        const auto cellOf = [&](std::size_t k) -> const CsvTable::Field* {
            const int c = cols.of(k);
            return c < 0 ? nullptr : &row.fields[static_cast<std::size_t>(c)];
        };
        const auto columnOf = [&](std::size_t k) {
            return k == regal ? regalColumn : cols.name(k, fieldName(static_cast<WorkField>(k)));
        };

        WorkIntake::Texts texts;
        // texts.faulty marks that some field failed to decode, its reason already reported by
        // decode().
        for (std::size_t k = 0; k < texts.fields.size(); ++k)
            if (const CsvTable::Field* cell = cellOf(k)) {
                texts.fields[k] = decode(*cell, columnOf(k));
                texts.faulty |= !texts.fields[k];
            }
        // An empty Regal cell leaves texts.shelf unset, like an absent column.
        if (const CsvTable::Field* regalCell = cellOf(regal);
            regalCell && !regalCell->text.empty()) {
            texts.shelf = decode(*regalCell, regalColumn);
            texts.shelfFaulty = !texts.shelf;
        }
        // WorkIntake names a place: kWhole for the row, kShelf for the shelf column, or a field
        // index. The line used is the cell's own, since a quoted cell with line breaks moves later
        // cells below the row's first line.
        const auto reportAt = [&](int place, std::string reason) {
            if (place == WorkIntake::kWhole) {
                error(row.line, "", std::move(reason));
                return;
            }
            const std::size_t k =
                place == WorkIntake::kShelf ? regal : static_cast<std::size_t>(place);
            const CsvTable::Field* cell = cellOf(k);
            error(cell ? cell->line : row.line, columnOf(k), std::move(reason));
        };
        // After the first error the works are only checked.
        intake.take(texts, row.line, reportAt, m_errorCount == 0 ? &added : nullptr);
    }
}

// The counters are reset before anything else, so a second run starts with no errors.
bool CsvImport::begin(const TextSniffer& text) {
    m_errors.clear();
    m_errorCount = 0;
    m_worksAdded = 0;
    // Read as bytes, every column of such a file would be unknown: say it once.
    if (looksLikeUtf16(text.start())) {
        error(1, "",
              "the file is UTF-16 text, which import does not read; save the table as CSV in "
              "UTF-8 or Windows-1252");
        return false;
    }
    // An encoding or delimiter given in the options wins over what the sniffer found.
    m_encoding = m_options.encoding.value_or(text.encoding());
    m_delimiter = m_options.delimiter.value_or(text.delimiter());
    return true;
}

// Quoting problems go to their own list, capped on its own, which readText puts before m_errors.
// They raise m_errorCount like any error, so a quoting problem alone fails the import.
CsvReader::ProblemSink CsvImport::problemSink(std::vector<Error>& problems) {
    return [this, &problems](int line, const char* reason) {
        ++m_errorCount;
        if (problems.size() < kMaxReportedErrors)
            problems.push_back({line, "", reason});
    };
}

// The whole text is sniffed at once, so the encoding and delimiter come from all of it before the
// reader starts.
bool CsvImport::run(std::string_view bytes, Library& library) {
    TextSniffer text;
    text.add(bytes);
    text.finish();
    if (!begin(text))
        return false;
    // The quoting problems come first in the report, as they concern the
    // reading of the whole text.
    std::vector<Error> problems;
    CsvReader reader(bytes, m_delimiter, problemSink(problems));
    return readText(reader, problems, library);
}

bool CsvImport::run(CsvSource& source, Library& library) {
    TextSniffer text;
    {
        // At most kPiece; a shorter source gets one byte more than its size, so a single read can
        // take all of it.
        const std::size_t size = std::min(source.size() + 1, CsvReader::kPiece);
        const std::unique_ptr<char[]> piece(new char[size]);
        // The sniffer is told whether the encoding must still be detected, and decides when it has
        // seen enough.
        while (text.wantsMore(!m_options.encoding))
            if (const std::size_t n = source.read(piece.get(), size))
                text.add({piece.get(), n});
            else
                break;
    }
    text.finish();
    if (!begin(text))
        return false;
    // Sniffing has used up the source's start, so it is rewound before the rows are read; a source
    // that cannot rewind fails the import.
    if (!source.rewind()) {
        error(1, "", "the text cannot be read a second time");
        return false;
    }
    std::vector<Error> problems;
    CsvReader reader(source, m_delimiter, problemSink(problems));
    return readText(reader, problems, library);
}

bool CsvImport::readText(CsvReader& reader, std::vector<Error>& problems, Library& library) {
    // A UTF-8 text loses its byte-order mark as such before the reader takes
    // off one of its own: a mark written twice over is passed over too.
    if (m_encoding == TextEncoding::Utf8)
        reader.skipByteOrderMark();
    // The whole text is read for its quoting problems, even after readAll has stopped early.
    const bool read = readAll(reader, library);
    // What is left of the text is read for its quoting problems.
    CsvTable::Record rest;
    // A field limit of 0 stores nothing, so only the problem sink sees the rest of the text.
    while (reader.next(rest, 0)) {
    }
    // The merged list is cut back to kMaxReportedErrors; with no quoting problems, m_errors stays
    // as it is.
    if (!problems.empty()) {
        problems.insert(problems.end(), m_errors.begin(), m_errors.end());
        problems.resize(std::min(problems.size(), kMaxReportedErrors));
        m_errors = std::move(problems);
    }
    // m_errorCount also holds the quoting problems found after readAll returned.
    return read && m_errorCount == 0;
}

bool CsvImport::readAll(CsvReader& reader, Library& library) {
    CsvTable::Record row;
    if (const Header header = nextHeader(reader, row); header != Header::Found) {
        if (header == Header::None)
            error(1, "", "no header row");
        return false;
    }

    ShelfList shelves;
    const Catalogue* existing = nullptr;
    if (m_options.mode == Mode::NewLibrary) {
        shelves.newShelfList();
        if (!readShelves(reader, row, shelves))
            return false;
    } else {
        // The library's shelves are changed on a copy until every row is sound.
        const PackedCollection* own = library.shelves.collection();
        // A library without a shelf collection starts from an empty one.
        shelves.adopt(own ? own->copy() : std::make_unique<PackedCollection>());
        // A non-null `existing` makes readWorks and store add to the library instead of making a
        // new one.
        existing = &library.catalogue;
    }
    WorkIntake::Taken added;
    // Packed works are seldom longer than their rows, and a full library holds
    // no more than this: mostly one allocation, and its untouched pages cost
    // no memory.
    added.bytes.reserve(std::min(reader.unread(), static_cast<std::size_t>(Catalogue::kMaxWorks) *
                                                      kMaxPackedWorkLength));
    readWorks(reader, row, shelves, existing, added);
    // Any error, from the shelves as well, leaves the library unchanged; store runs only on a
    // sound text.
    if (m_errorCount > 0)
        return false;

    // store gets the existing catalogue's collection, null for a new library; its result is kept
    // as the count of works added.
    m_worksAdded = WorkIntake::store(library, shelves, existing ? existing->collection() : nullptr,
                                     std::move(added));
    return true;
}

} // namespace kxtool
