// kxtool import: a library from the CSV of dump, or works added from a table.
#include "tools/kxtool/CommandLine.h"
#include "tools/kxtool/ToolSupport.h"

#include "core/LibraryFiles.h"
#include "core/LibraryLock.h"

#include <ostream>

namespace kxtool {
namespace {

// Far above the CSV of a full catalogue (about 10 MB in UTF-8).
constexpr std::size_t kMaxCsvSize = 256u << 20;

constexpr Option kOptions[] = {
    {"add", "", "add the works of a table to an existing library"},
    {"force", "", "replace an existing library"},
    {"encoding", "E", "the encoding of the CSV: utf-8 or windows-1252 (default: from the bytes)"},
    {"delimiter", "D", "the delimiter of the CSV: , or ; (default: from the header row)"},
    {"spreadsheet", "", "take off the ' that dump --spreadsheet puts before a cell"},
};

} // namespace

int runImport(const CommandLine& line, Io& io) {
    CsvImport::Options options;
    if (line.has("add"))
        options.mode = CsvImport::Mode::AddWorks;
    const bool force = line.has("force");
    options.spreadsheet = line.has("spreadsheet");
    if (force && options.mode == CsvImport::Mode::AddWorks)
        return wrongUsage(io, "import",
                          "--force replaces a library; --add adds to one: give only one of them");
    if (!readCsvFormat(line, "import", options.encoding, options.delimiter, io))
        return kExitUsage;
    katalox::PosixFileSystem fs;
    return importPair(line.operand(0), line.operand(1), options, force, fs, io);
}

int importPair(const std::string& csvPath, const std::string& worksPath,
               const CsvImport::Options& options, bool force, katalox::FileSystem& fs, Io& io) {
    using namespace katalox;
    const bool adding = options.mode == CsvImport::Mode::AddWorks;
    // Held from before the library is read or checked until it is saved, so no
    // other program changes it in between.
    const LibraryLock lock = LibraryLock::take(worksPath, fs);
    if (lock.state() == LibraryLock::State::Busy)
        return inUse(io, worksPath, lock.holder());
    if (!adding && !force && refuseExistingLibrary(worksPath, fs, io))
        return kExitFailure;
    const std::string shelvesPath = locateShelvesFile(worksPath, fs);

    FileBytes bytes;
    switch (fs.readFile(csvPath, kMaxCsvSize, bytes)) {
    case FileSystem::ReadResult::Ok:
        break;
    case FileSystem::ReadResult::TooLarge:
        return fail(io, csvPath + ": larger than " + std::to_string(kMaxCsvSize >> 20) + " MB");
    case FileSystem::ReadResult::CannotOpen:
        return fail(io, csvPath + ": cannot be opened");
    case FileSystem::ReadResult::ReadError:
        return fail(io, csvPath + ": read error");
    }

    Library library;
    if (adding && !loadPair(worksPath, library, io, fs, lock.held()))
        return 1;

    CsvImport import(options);
    if (!import.run(bytes.view(), library)) {
        for (const CsvImport::Error& e : import.errors())
            io.err << CsvImport::format(e) << '\n';
        const std::size_t count = import.errorCount();
        if (count > import.errors().size())
            io.err << "... and " << count - import.errors().size() << " more\n";
        return fail(io, csvPath + ": " + std::to_string(count) + " error" +
                            (count == 1 ? "" : "s") + "; nothing was written");
    }

    const LibrarySaveResult saved = saveLibraryFiles(library, worksPath, shelvesPath, fs, &lock);
    if (!saved)
        return fail(io, saveFailureText(saved, worksPath, shelvesPath, fs));
    const auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    if (adding)
        io.out << worksPath << ": " << count(import.worksAdded(), "work", "works") << " added, "
               << library.catalogue.cataloguePosition().count << " in all, "
               << count(library.shelves.shelfCount(), "shelf", "shelves") << '\n';
    else
        io.out << worksPath << ": " << count(import.worksAdded(), "work", "works") << ", "
               << count(library.shelves.shelfCount(), "shelf", "shelves") << '\n';
    return 0;
}

extern const Command importCommand;
const Command importCommand{
    "import",
    "IN.csv LIB.KXB",
    "make a library of a CSV, or add the works of a table to one",
    "Without --add, makes a new library of the CSV that dump writes (an existing\n"
    "library is replaced only with --force). With --add, adds the works of a table\n"
    "(one header row naming the columns) to an existing library. Any error, and\n"
    "nothing is written.",
    kOptions,
    2,
    2,
    runImport,
};

} // namespace kxtool
