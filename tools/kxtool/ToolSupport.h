#pragma once

#include "tools/kxtool/Command.h"
#include "tools/kxtool/CsvImport.h"
#include "tools/kxtool/RecordFormat.h"
#include "tools/kxtool/Windows1252Text.h"

#include "core/Indexliste.h"
#include "core/Library.h"
#include "core/Suchattribute.h"
#include "storage/CollectionFormat.h"
#include "storage/FileSystem.h"
#include "storage/LibraryFiles.h"
#include "storage/LibraryLock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxtool {

// Prints "kxtool: <message>" as one line on stderr; returns kExitFailure.
int fail(Io& io, const std::string& message);
// Prints "kxtool: COMMAND: <message> (kxtool help COMMAND ...)" as one line on
// stderr; returns kExitUsage.
int wrongUsage(Io& io, std::string_view commandName, const std::string& message);

// A whole decimal number within [min, max], nothing else in the text.
std::optional<std::int64_t> parseNumber(std::string_view text, std::int64_t min, std::int64_t max);

// Writes a command's whole output to stdout; 0, or 1 when it cannot be written
// (run() reports that).
int writeOutput(Io& io, const std::string& text);

// A command's output of many lines, handed to stdout a block at a time: one
// reused block instead of the whole output in memory.
class OutputText {
public:
    explicit OutputText(Io& io);
    // The text to append a line to; full blocks go out when a line is ended.
    std::string& text() { return m_text; }
    void endLine();
    // Writes the rest; 0, or 1 when the output could not be written.
    int finish();

private:
    Io& m_io;
    std::string m_text;
};

// The values of --encoding (utf-8, windows-1252) and --delimiter (, or ;)
// into `encoding` and `delimiter`, when given. False after reporting a value
// they do not take as wrong usage of `command`.
bool readCsvFormat(const CommandLine& line, std::string_view command,
                   std::optional<TextEncoding>& encoding, std::optional<char>& delimiter, Io& io);

// How dump writes its CSV.
struct CsvFormat {
    char delimiter = ',';
    TextEncoding encoding = TextEncoding::Utf8;
    // A cell that begins with = + - @ (or ') gets a leading ', so that a
    // spreadsheet shows it as text instead of computing a formula;
    // import --spreadsheet takes it off again.
    bool protectFormulas = false;
};

// One CSV record (RFC 4180: fields with the delimiter, a quote, CR or LF are
// quoted, quotes doubled; the record ends with CR LF). Texts are in Windows-1252
// and written in the format's encoding.
std::string csvRecord(const std::vector<std::string>& fields, const CsvFormat& format = {});

// Reads the works file and its shelves file into `library`, both of one save
// (PairSnapshot: a save cut short by a crash is rolled back first, a save
// under way is not seen). On failure prints one line naming the file and the
// reason and returns false. `lockHeld`: the caller holds the library's lock
// already (it recovers at once rather than wait for a writer).
bool loadPair(const std::string& worksPath, katalox::Library& library, Io& io,
              katalox::FileSystem& fs, bool lockHeld = false);

// "WORKS: the library is in use by another program (…); nothing was written".
std::string inUseText(const std::string& worksPath, const katalox::LockHolder& holder);
// The one-line reason of a failed pair save, naming the file whose step failed.
std::string saveFailureText(const katalox::LibrarySaveResult& saved, const std::string& worksPath,
                            const std::string& shelvesPath, katalox::FileSystem& fs);

// " (process PID on HOST)" for the holder of a library's lock; empty when unknown.
std::string holderText(const katalox::LockHolder& holder);
// Reports that another program holds the library's lock; returns kExitFailure.
int inUse(Io& io, const std::string& worksPath, const katalox::LockHolder& holder);
// True, after reporting it, when the works file or its shelves file exists:
// only --force replaces a library.
bool refuseExistingLibrary(const std::string& worksPath, katalox::FileSystem& fs, Io& io);

// The work of `dump` and `check` on a pair reached through `fs`.
int dumpPair(const std::string& worksPath, katalox::FileSystem& fs, Io& io,
             const CsvFormat& format = {});
// The works of a library in MARC 21 (ISO 2709, MARCXML), RIS or BibTeX.
int dumpRecordsPair(const std::string& worksPath, RecordFormat format, katalox::FileSystem& fs,
                    Io& io);
int checkPair(const std::string& worksPath, katalox::FileSystem& fs, Io& io);
// The path of one of kxtool's helper programs (kxtool-marc, kxtool-print) or
// of its module (kxtool-marcxml.so): beside the running program (the build and
// release folders), else in an installed package's libexec folder
// (bin/../libexec/katalox).
std::string helperProgram(std::string_view name);
std::string helperModule(std::string_view name);

// The kinds of index list by the names `list` and `print --list` take, and
// those names for a message ("autoren, titel, ...").
std::optional<katalox::Listenart> listKindNamed(std::string_view name);
std::string listKindNames();

// The work of `search` and `list`: criteria and texts in Windows-1252, output in UTF-8.
int searchPair(const std::string& worksPath, const katalox::Suchattribute& criteria,
               katalox::FileSystem& fs, Io& io);
int listPair(const std::string& worksPath, katalox::Listenart kind, katalox::FileSystem& fs,
             Io& io);
// The work of `gen`: the library is made and saved through `fs`.
int genLibrary(const CommandLine& line, katalox::FileSystem& fs, Io& io);
// What `import` is asked to do.
struct ImportRequest {
    ImportRequest(CsvImport::Options options = {}) : csv(options) {}
    CsvImport::Options csv;
    std::optional<RecordFormat> format; // recognised from the content when not given
    std::optional<std::string> shelf;   // UTF-8: the shelf of records without call number
    bool skipBad = false;               // store the sound records when some are refused
};
// The work of `import`: reads the CSV or the records ("-": standard input) and
// saves the pair through `fs`.
int importPair(const std::string& inPath, const std::string& worksPath,
               const ImportRequest& request, bool force, katalox::FileSystem& fs, Io& io);

} // namespace kxtool
