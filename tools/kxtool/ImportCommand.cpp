// kxtool import: a library from the CSV of dump, or works added from a table or
// from catalogue records (MARC 21, RIS, BibTeX).
#include "tools/kxtool/CommandLine.h"
#include "tools/kxtool/ToolSupport.h"

#include "tools/kxtool/RecordFormat.h"
#include "tools/kxtool/RecordImport.h"

#include "storage/LibraryFiles.h"
#include "storage/LibraryLock.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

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
    {"format", "F",
     "csv, marc (ISO 2709, MARC-8 or UTF-8), marcxml, ris or bibtex (default: from the content)"},
    {"shelf", "NAME", "the shelf of records that carry no call number"},
    {"skip-bad", "", "add the sound records when some are refused"},
};

// Reads standard input ("-") as readFile reads a file.
katalox::FileSystem::ReadResult readStandardInput(std::size_t most, katalox::FileBytes& bytes) {
    // Retries reads that a signal interrupts. It stops once more than `most` bytes are held, so at
    // most one buffer more than `most` is ever read.
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return katalox::FileSystem::ReadResult::ReadError;
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > most)
            return katalox::FileSystem::ReadResult::TooLarge;
    }
    bytes = katalox::FileBytes::copyOf(text);
    return katalox::FileSystem::ReadResult::Ok;
}

// The bytes read first to tell the format of a file.
constexpr std::size_t kStartRead = 4096;

// The format the start of a text tells, or nothing when only more of the
// text can tell it: the format shows in the first character that is not blank
// and the 24 bytes from it (the leader of a MARC record).
std::optional<RecordFormat> formatOfStart(std::string_view start, bool whole) {
    // detectRecordFormat gets the whole start, byte order mark included. The mark is dropped here
    // only to find the first character that is not blank.
    const std::string_view text = withoutByteOrderMark(start);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // With `whole`, the start is the entire file and no more text will come, so it decides even
    // when fewer than 24 bytes follow.
    if (whole || (first != std::string_view::npos && text.size() - first >= 24))
        return detectRecordFormat(start);
    return std::nullopt;
}

// A CSV file read in pieces; a read error ends its text and is kept.
class FileCsvSource : public CsvSource {
public:
    explicit FileCsvSource(katalox::InputFile& file) : m_file(file) {}
    std::size_t read(char* into, std::size_t most) override {
        // After the first failed read, every read returns 0. To the CSV reader this looks like the
        // end of the text, so callers must check failed() after a run.
        const std::optional<std::size_t> n = m_failed ? std::nullopt : m_file.read(into, most);
        m_failed = !n;
        return n.value_or(0);
    }
    bool rewind() override {
        // A failed rewind also counts as failed, and stays so.
        m_failed = m_failed || !m_file.rewind();
        return !m_failed;
    }
    std::size_t size() const override { return m_file.size(); }
    bool failed() const { return m_failed; }

private:
    katalox::InputFile& m_file;
    bool m_failed = false;
};

// Saves the imported library and says what it holds now.
int saveAndReport(katalox::Library& library, const std::string& worksPath,
                  const std::string& shelvesPath, const katalox::LibraryLock& lock, int added,
                  bool adding, katalox::FileSystem& fs, Io& io) {
    using namespace katalox;
    const LibrarySaveResult saved = saveLibraryFiles(library, worksPath, shelvesPath, fs, &lock);
    if (!saved)
        return fail(io, saveFailureText(saved, worksPath, shelvesPath, fs));
    // count(1, "work", "works") gives "1 work", and count(3, ...) gives "3 works".
    const auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    if (adding)
        io.out << worksPath << ": " << count(added, "work", "works") << " added, "
               << library.catalogue.cataloguePosition().count << " in all, "
               << count(library.shelves.shelfCount(), "shelf", "shelves") << '\n';
    else
        io.out << worksPath << ": " << count(added, "work", "works") << ", "
               << count(library.shelves.shelfCount(), "shelf", "shelves") << '\n';
    return 0;
}

} // namespace

// `request.format` is set by the assignment inside the condition. An unknown name leaves it empty
// and ends with a usage error.
int runImport(const CommandLine& line, Io& io) {
    ImportRequest request;
    CsvImport::Options& options = request.csv;
    if (const std::string* name = line.value("format"))
        if (!(request.format = recordFormatNamed(*name)))
            return wrongUsage(io, "import",
                              "--format takes csv, marc, marcxml, ris or bibtex, not \"" + *name +
                                  "\"");
    if (const std::string* shelf = line.value("shelf"))
        request.shelf = *shelf;
    request.skipBad = line.has("skip-bad");
    if (line.has("add"))
        options.mode = CsvImport::Mode::AddWorks;
    const bool force = line.has("force");
    options.spreadsheet = line.has("spreadsheet");
    // The check comes after both flags are read, so their order on the command line does not
    // matter.
    if (force && options.mode == CsvImport::Mode::AddWorks)
        return wrongUsage(io, "import",
                          "--force replaces a library; --add adds to one: give only one of them");
    if (!readCsvFormat(line, "import", options.encoding, options.delimiter, io))
        return kExitUsage;
    katalox::PosixFileSystem fs;
    return importPair(line.operand(0), line.operand(1), request, force, fs, io);
}

int importPair(const std::string& csvPath, const std::string& worksPath,
               const ImportRequest& request, bool force, katalox::FileSystem& fs, Io& io) {
    using namespace katalox;
    const CsvImport::Options& options = request.csv;
    const bool adding = options.mode == CsvImport::Mode::AddWorks;
    // Held from before the library is read or checked until it is saved, so no
    // other program changes it in between.
    const LibraryLock lock = LibraryLock::take(worksPath, fs);
    if (lock.state() == LibraryLock::State::Busy)
        return inUse(io, worksPath, lock.holder());
    // Only a new library refuses to replace an existing one; --add needs the existing one.
    if (!adding && !force && refuseExistingLibrary(worksPath, fs, io))
        return kExitFailure;
    const std::string shelvesPath = locateShelvesFile(worksPath, fs);

    // A file is read in pieces where it is a CSV: the whole text is never in
    // memory. Records, and standard input, are read whole.
    FileBytes bytes;
    std::unique_ptr<InputFile> file;
    FileSystem::ReadResult read = FileSystem::ReadResult::Ok;
    // Standard input cannot be rewound, so it is read whole. A named file is opened to be read in
    // pieces.
    if (csvPath == "-")
        read = readStandardInput(kMaxCsvSize, bytes);
    else
        file = fs.openToRead(csvPath, kMaxCsvSize, read);
    std::optional<RecordFormat> format = request.format;
    // Unless --format csv is given, the first 4096 bytes of a file tell its format. A CSV is
    // rewound and streamed; anything else is read again whole with readFile.
    if (read == FileSystem::ReadResult::Ok && file && format != RecordFormat::Csv) {
        std::string start(kStartRead, '\0');
        const std::optional<std::size_t> n = file->read(start.data(), start.size());
        if (!n)
            return fail(io, csvPath + ": read error");
        start.resize(*n);
        if (!format)
            format = formatOfStart(start, *n < kStartRead);
        if (format == RecordFormat::Csv) {
            if (!file->rewind())
                return fail(io, csvPath + ": read error");
        } else {
            // The piecewise handle is dropped before the file is read whole.
            file.reset();
            read = fs.readFile(csvPath, kMaxCsvSize, bytes);
        }
    }
    switch (read) {
    case FileSystem::ReadResult::Ok:
        break;
    case FileSystem::ReadResult::TooLarge:
        return fail(io, csvPath + ": larger than " + std::to_string(kMaxCsvSize >> 20) + " MB");
    case FileSystem::ReadResult::CannotOpen:
        return fail(io, csvPath + ": cannot be opened");
    case FileSystem::ReadResult::ReadError:
        return fail(io, csvPath + ": read error");
    }
    // Reached without a format for standard input, or when the start of a file could not tell it.
    // The whole text then decides.
    if (!format)
        format = detectRecordFormat(bytes.view());

    if (format != RecordFormat::Csv && !adding)
        return wrongUsage(io, "import", "records are added to a library: give --add");
    // --shelf and --skip-bad act only on records; with a CSV they end the command as a usage
    // error.
    if (format == RecordFormat::Csv && (request.shelf || request.skipBad))
        return wrongUsage(io, "import",
                          std::string(request.shelf ? "--shelf" : "--skip-bad") +
                              " is for MARC, RIS and BibTeX records; a CSV table names each "
                              "work's shelf in its column Regal");

    Library library;
    // lock.held() tells loadPair that this process already holds the lock taken above.
    if (adding && !loadPair(worksPath, library, io, fs, lock.held()))
        return 1;
    if (format != RecordFormat::Csv) {
        RecordImport::Options recordOptions;
        recordOptions.skipBad = request.skipBad;
        if (request.shelf) {
            // The name is converted from UTF-8. A name that cannot be converted is reported as a
            // shelf the library lacks.
            recordOptions.shelf = fromUtf8(*request.shelf);
            if (!recordOptions.shelf)
                return fail(io, "the library has no shelf \"" + *request.shelf + "\"");
        }
        // Each work is taken as its record is read; the warnings are told once
        // the whole text could be read.
        RecordImport import(recordOptions);
        std::ostringstream messages;
        import.begin(library, messages);
        std::string error;
        if (!readRecords(
                bytes.view(), *format, io.marc, [&](const SourceWork& w) { import.add(w); }, error))
            return fail(io, csvPath + ": " + error);
        // No records, and nothing is written, even with --skip-bad.
        const int records = import.records();
        if (records == 0)
            return fail(io, csvPath + ": no records; nothing was written");
        // Warnings are printed only after the whole text has been read. finish() returns false
        // when nothing was added, and then no file is written.
        const bool changed = import.finish();
        io.err << messages.str();
        if (!changed) {
            const int refused = import.refused();
            return fail(io, csvPath + ": " + std::to_string(refused) + " of " +
                                std::to_string(records) + " record" + (records == 1 ? "" : "s") +
                                " refused; nothing was written");
        }
        // Only with --skip-bad can some records be refused while others are added.
        if (import.refused() > 0)
            io.err << "kxtool: " << csvPath << ": " << import.refused() << " of " << records
                   << " records refused and left out\n";
        return saveAndReport(library, worksPath, shelvesPath, lock, import.worksAdded(), true, fs,
                             io);
    }

    CsvImport import(options);
    bool imported = false;
    if (file) {
        FileCsvSource source(*file);
        imported = import.run(source, library);
        // Checked even when run() succeeded: a read error ends the text early, and the shortened
        // table could look complete.
        if (source.failed())
            return fail(io, csvPath + ": read error");
    } else {
        imported = import.run(bytes.view(), library);
    }
    if (!imported) {
        // errors() may hold fewer entries than errorCount(). The rest are only counted in the last
        // line.
        for (const CsvImport::Error& e : import.errors())
            io.err << CsvImport::format(e) << '\n';
        const std::size_t count = import.errorCount();
        if (count > import.errors().size())
            io.err << "... and " << count - import.errors().size() << " more\n";
        return fail(io, csvPath + ": " + std::to_string(count) + " error" +
                            (count == 1 ? "" : "s") + "; nothing was written");
    }

    // Without --add, the report has no "in all" total, because the library holds only the imported
    // works.
    return saveAndReport(library, worksPath, shelvesPath, lock, import.worksAdded(), adding, fs,
                         io);
}

// The extern declaration gives the const object external linkage, so other files can refer to
// importCommand.
extern const Command importCommand;
const Command importCommand{
    "import",
    "IN.csv LIB.KXB",
    "make a library of a CSV, or add the works of a table or of catalogue records to one",
    "Without --add, makes a new library of the CSV that dump writes (an existing\n"
    "library is replaced only with --force). With --add, adds the works of a table\n"
    "(one header row naming the columns) to an existing library. Any error, and\n"
    "nothing is written. With --add, IN may also hold MARC 21 records (ISO 2709 or\n"
    "MARCXML), RIS or BibTeX; each becomes one work, fitted to the fields with a\n"
    "warning \"RECORD N (title): Feld: change\" on stderr; a refused record stops the\n"
    "import unless --skip-bad. IN - reads standard input.",
    kOptions,
    2,
    2,
    runImport,
};

} // namespace kxtool
