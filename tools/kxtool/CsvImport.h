#pragma once

#include "tools/kxtool/CsvTable.h"
#include "tools/kxtool/WorkIntake.h"

#include "core/Library.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxtool {

// Brings works (and, for a new library, shelves) in from a CSV text. Every value
// passes the rules the catalogue window applies to a work on "Einfügen":
// character sets, field widths, the year range, the required fields, the
// call-number form; line breaks of Bemerkung become CR LF.
class CsvImport {
public:
    enum class Mode {
        // The CSV that `dump` writes (shelves, an empty line, works) makes a
        // new library.
        NewLibrary,
        // A table of works (one header row) is added to an existing library.
        AddWorks,
    };
    struct Options {
        Mode mode = Mode::NewLibrary;
        std::optional<TextEncoding> encoding; // detected when not given
        std::optional<char> delimiter;        // detected when not given
        // A cell that begins with ' loses it: dump --spreadsheet puts it before
        // every cell that a spreadsheet would take for a formula (and before a ').
        bool spreadsheet = false;
    };
    struct Error {
        int line = 0;
        std::string column; // the column's header name; empty for a whole row
        std::string reason; // UTF-8
    };
    // The most errors kept; more are only counted.
    static constexpr std::size_t kMaxReportedErrors = 100;
    // The most fields of a header row: the 15 known columns of works and as
    // many unknown ones as errors are kept. A longer header is refused; the
    // rows under a header are read up to its width. So no text, however made,
    // takes more memory than one row of that width.
    static constexpr std::size_t kMostColumns = 15 + kMaxReportedErrors;

    explicit CsvImport(Options options) : m_options(options) {}

    // Reads the CSV. For NewLibrary `library` receives the new shelves and works;
    // for AddWorks it holds the library the works are added to. Returns true when
    // every row is sound; only then is `library` changed.
    bool run(std::string_view bytes, katalox::Library& library);
    // The same with the text read piece by piece: once for its encoding and
    // delimiter where they are not given, then again for its rows.
    bool run(CsvSource& source, katalox::Library& library);

    const std::vector<Error>& errors() const { return m_errors; }
    std::size_t errorCount() const { return m_errorCount; }
    int worksAdded() const { return m_worksAdded; }
    TextEncoding encoding() const { return m_encoding; }
    char delimiter() const { return m_delimiter; }

    // "LINE:COLUMN: reason" (or "LINE: reason" for a whole row).
    static std::string format(const Error& error);

private:
    struct Columns;

    void error(int line, std::string column, std::string reason);
    // Takes the encoding and delimiter as given or as the text tells them;
    // false for a text in UTF-16.
    bool begin(const TextSniffer& text);
    // Reads the text after begin(); `problems` receives the quoting problems
    // that the reader reports.
    bool readText(CsvReader& reader, std::vector<Error>& problems, katalox::Library& library);
    CsvReader::ProblemSink problemSink(std::vector<Error>& problems);
    // True when the row has as many fields as the header row; else reports it.
    bool fitsHeader(const CsvTable::Record& row, const CsvTable::Record& head);
    // Reads up to the next row that is not blank, a header row; one that is
    // too wide is reported.
    enum class Header { Found, None, TooWide };
    Header nextHeader(CsvReader& reader, CsvTable::Record& row);
    // The sections of the text after the reader's start; false on any error.
    bool readAll(CsvReader& reader, katalox::Library& library);
    // The field's text in Windows-1252, or nothing after reporting why not.
    std::optional<std::string> decode(const CsvTable::Field& field, const std::string& column);
    // `row` holds the header row of the section; after the shelves, the
    // header row of the works. False when the works cannot be read (no sound
    // header, no works section).
    bool readShelves(CsvReader& reader, CsvTable::Record& row, katalox::ShelfList& shelves);
    void readWorks(CsvReader& reader, CsvTable::Record& row, katalox::ShelfList& shelves,
                   const katalox::Catalogue* existing, WorkIntake::Taken& added);

    Options m_options;
    TextEncoding m_encoding = TextEncoding::Utf8;
    char m_delimiter = ',';
    std::vector<Error> m_errors;
    std::size_t m_errorCount = 0;
    int m_worksAdded = 0;
};

} // namespace kxtool
