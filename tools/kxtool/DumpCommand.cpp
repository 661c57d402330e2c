// kxtool dump: the shelves, then the works, as CSV in UTF-8; or the works as
// MARC 21 (ISO 2709, MARCXML), RIS or BibTeX.
#include "tools/kxtool/CommandLine.h"
#include "tools/kxtool/ToolSupport.h"

#include <ostream>

namespace kxtool {

namespace {

// Of these four options, only --spreadsheet changes more than one setting. runDump starts the CSV
// format from it, and --delimiter or --encoding may then replace part of it.
constexpr Option kOptions[] = {
    {"format", "F",
     "csv (default), marcxml, marc (ISO 2709), ris or bibtex; the record formats hold the works "
     "alone"},
    {"delimiter", "D", "the delimiter: , or ; (default ,)"},
    {"encoding", "E", "the encoding: utf-8 or windows-1252 (default utf-8)"},
    {"spreadsheet", "",
     "for a German spreadsheet: ; and windows-1252, a cell that begins with = + - @ or ' "
     "gets a leading '"},
};

} // namespace

// With no --format, or one that names CSV, control falls through to the CSV path below. Any other
// record format goes to dumpRecordsPair, and an unknown name ends with a usage message that quotes
// it.
int runDump(const CommandLine& line, Io& io) {
    if (const std::string* name = line.value("format")) {
        const std::optional<RecordFormat> records = recordFormatNamed(*name);
        if (!records)
            return wrongUsage(io, "dump",
                              "--format takes csv, marc, marcxml, ris or bibtex, not \"" + *name +
                                  "\"");
        if (*records != RecordFormat::Csv) {
            // The CSV options are refused here rather than ignored.
            if (line.has("delimiter") || line.has("encoding") || line.has("spreadsheet"))
                return wrongUsage(io, "dump",
                                  "--delimiter, --encoding and --spreadsheet are for CSV");
            katalox::PosixFileSystem fs;
            return dumpRecordsPair(line.operand(0), *records, fs, io);
        }
    }
    CsvFormat format;
    if (line.has("spreadsheet"))
        format = {';', TextEncoding::Windows1252, true};
    std::optional<TextEncoding> encoding;
    std::optional<char> delimiter;
    // A false result ends the command with the usage status. An option that is not given leaves
    // its optional empty, and value_or then keeps the value set above.
    if (!readCsvFormat(line, "dump", encoding, delimiter, io))
        return kExitUsage;
    format.encoding = encoding.value_or(format.encoding);
    format.delimiter = delimiter.value_or(format.delimiter);
    katalox::PosixFileSystem fs;
    return dumpPair(line.operand(0), fs, io, format);
}

// The whole output is built in one string and written once at the end, so a library that fails to
// load writes nothing.
int dumpPair(const std::string& worksPath, katalox::FileSystem& fs, Io& io,
             const CsvFormat& format) {
    using namespace katalox;
    Library library;
    if (!loadPair(worksPath, library, io, fs))
        return 1;

    std::string text = csvRecord({"Name", "Kurzbezeichnung", "LetzteNummer"}, format);
    // A null collection gives no shelf rows, but the header row is still written.
    if (const PackedCollection* shelves = library.shelves.collection()) {
        for (const std::string_view entry : *shelves) {
            ShelfRecord r;
            unpackShelf(entry, r);
            text += csvRecord({r.Name, r.Kurzbezeichnung, r.LetzteNummer}, format);
        }
    }
    // A bare CR LF is the empty line that separates the shelf table from the work table.
    text += "\r\n";
    // One vector serves the header and every work. Its slots follow the WorkField values 0 to
    // kWorkFieldCount - 1, so each row's columns line up with the header.
    std::vector<std::string> fields;
    for (int k = 0; k < kWorkFieldCount; ++k)
        fields.emplace_back(fieldName(static_cast<WorkField>(k)));
    text += csvRecord(fields, format);
    if (const PackedCollection* works = library.catalogue.collection()) {
        WorkRecord r;
        for (const std::string_view entry : *works) {
            unpackWork(entry, r);
            for (int k = 0; k < kWorkFieldCount; ++k)
                fields[static_cast<std::size_t>(k)] = fieldText(r, static_cast<WorkField>(k));
            text += csvRecord(fields, format);
        }
    }
    return writeOutput(io, text);
}

int dumpRecordsPair(const std::string& worksPath, RecordFormat format, katalox::FileSystem& fs,
                    Io& io) {
    katalox::Library library;
    if (!loadPair(worksPath, library, io, fs))
        return kExitFailure;
    std::string error;
    // An empty result is reported with the library path in front of the error text and gives the
    // failure status.
    const std::optional<std::string> text = writeRecords(library, format, io.marc, error);
    if (!text)
        return fail(io, worksPath + ": " + error);
    return writeOutput(io, *text);
}

extern const Command dumpCommand;
// The 1, 1 pair matches the single operand LIB.KXB, which runDump reads as line.operand(0).
const Command dumpCommand{
    "dump",
    "LIB.KXB",
    "print the shelves and the works as CSV",
    "Prints the shelves (Name,Kurzbezeichnung,LetzteNummer), an empty line, then\n"
    "the works with their 14 fields, as CSV (UTF-8 and commas unless told\n"
    "otherwise) with CR LF line ends. import makes the same library of it again\n"
    "(after --spreadsheet: import --spreadsheet). --format marcxml, marc, ris or\n"
    "bibtex writes the works as catalogue records instead (the mapping is in the\n"
    "README); import --add reads them back.",
    kOptions,
    1,
    1,
    runDump,
};

} // namespace kxtool
