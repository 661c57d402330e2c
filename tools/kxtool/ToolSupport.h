#pragma once

#include "tools/kxtool/Command.h"
#include "tools/kxtool/CsvImport.h"
#include "tools/kxtool/Windows1252Text.h"

#include "core/CollectionFormat.h"
#include "core/FileSystem.h"
#include "core/Indexliste.h"
#include "core/Library.h"
#include "core/LibraryLock.h"
#include "core/Suchattribute.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxtool {

// Prints "kxtool: <message>" as one line on stderr; returns exit code 1.
int fail(Io& io, const std::string& message);
// Prints "kxtool: usage: kxtool <usage of the command>"; returns 1.
int usage(Io& io, const char* commandName);

// A whole decimal number within [min, max], nothing else in the text.
std::optional<std::int64_t> parseNumber(std::string_view text, std::int64_t min, std::int64_t max);

// Writes a command's whole output to stdout; 0, or 1 when it cannot be written.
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

// One CSV record (RFC 4180: fields with a comma, quote, CR or LF are quoted,
// quotes doubled; the record ends with CR LF). Texts are converted to UTF-8.
std::string csvRecord(const std::vector<std::string>& fields);

// Reads the works file and its shelves file into `library`, both of one save
// (PairSnapshot: a save cut short by a crash is rolled back first, a save
// under way is not seen). On failure prints one line naming the file and the
// reason and returns false.
bool loadPair(const std::string& worksPath, katalox::Library& library, Io& io,
              katalox::FileSystem& fs);

// " (process PID on HOST)" for the holder of a library's lock; empty when unknown.
std::string holderText(const katalox::LockHolder& holder);

// The work of `dump` and `check` on a pair reached through `fs`.
int dumpPair(const std::string& worksPath, katalox::FileSystem& fs, Io& io);
int checkPair(const std::string& worksPath, katalox::FileSystem& fs, Io& io);
// The work of `search` and `list`: criteria and texts in Windows-1252, output in UTF-8.
int searchPair(const std::string& worksPath, const katalox::Suchattribute& criteria,
               katalox::FileSystem& fs, Io& io);
int listPair(const std::string& worksPath, katalox::Listenart kind, katalox::FileSystem& fs,
             Io& io);
// The work of `import`: reads the CSV and saves the pair through `fs`.
int importPair(const std::string& csvPath, const std::string& worksPath,
               const CsvImport::Options& options, bool force, katalox::FileSystem& fs, Io& io);

} // namespace kxtool
