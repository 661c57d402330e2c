// kxtool import: a library from the CSV of dump, or works added from a table.
#include "tools/kxtool/ToolSupport.h"

#include "core/LibraryFiles.h"
#include "core/LibraryLock.h"

#include <ostream>

namespace kxtool {
namespace {

// Far above the CSV of a full catalogue (about 10 MB in UTF-8).
constexpr std::size_t kMaxCsvSize = 256u << 20;

int inUse(Io& io, const std::string& worksPath, const katalox::LockHolder& holder) {
    return fail(io, worksPath + ": the library is in use by another program" + holderText(holder) +
                        "; nothing was written");
}

} // namespace

int runImport(const Args& args, Io& io) {
    CsvImport::Options options;
    bool force = false;
    std::vector<std::string> plain;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--add") {
            options.mode = CsvImport::Mode::AddWorks;
        } else if (a == "--force") {
            force = true;
        } else if (a == "--encoding" || a == "--delimiter") {
            if (i + 1 == args.size())
                return usage(io, "import");
            const std::string& value = args[++i];
            if (a == "--encoding" && (value == "utf-8" || value == "UTF-8"))
                options.encoding = TextEncoding::Utf8;
            else if (a == "--encoding" && (value == "windows-1252" || value == "cp1252"))
                options.encoding = TextEncoding::Windows1252;
            else if (a == "--delimiter" && (value == "," || value == ";"))
                options.delimiter = value[0];
            else
                return fail(io,
                            a == "--encoding"
                                ? "--encoding takes utf-8 or windows-1252, not \"" + value + "\""
                                : "--delimiter takes , or ;, not \"" + value + "\"");
        } else {
            plain.push_back(a);
        }
    }
    if (plain.size() != 2)
        return usage(io, "import");
    if (force && options.mode == CsvImport::Mode::AddWorks)
        return fail(io, "--force replaces a library; --add adds to one: give only one of them");
    katalox::PosixFileSystem fs;
    return importPair(plain[0], plain[1], options, force, fs, io);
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
    const std::string shelvesPath = locateShelvesFile(worksPath, fs);
    if (!adding && !force) {
        for (const std::string& path : {worksPath, shelvesPath})
            if (fs.isFile(path))
                return fail(io, path + " exists; --force replaces the library");
    }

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
    if (adding && !loadPair(worksPath, library, io, fs))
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
    if (saved.locked)
        return inUse(io, worksPath, saved.holder);
    if (!saved)
        return fail(io, (saved.failed == LibraryFile::Shelves ? shelvesPath : worksPath) +
                            ": cannot be written; the library is as it was");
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

} // namespace kxtool
