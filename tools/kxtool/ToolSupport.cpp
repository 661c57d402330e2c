/*
 * Helpers shared by the kxtool commands. They report errors with a "kxtool: " prefix and return
 * exit codes, parse numbers and CSV options, write CSV records, buffer output into blocks, and
 * load a works and shelves pair from one consistent snapshot. They also word save and lock
 * failures and give the paths of helper programs and modules. The helpers only report through Io
 * and return a status or flag; each caller decides what happens next.
 */
#include "tools/kxtool/ToolSupport.h"

#include "tools/kxtool/CommandLine.h"

#include "storage/LibraryFiles.h"
#include "storage/PairSnapshot.h"
#include "storage/ProgramParts.h"

#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace kxtool {

// Returns 1, the failure status that run passes on.
int fail(Io& io, const std::string& message) {
    io.err << "kxtool: " << message << '\n';
    return 1;
}

int wrongUsage(Io& io, std::string_view commandName, const std::string& message) {
    const std::string name(commandName);
    io.err << "kxtool: " << name << ": " << message << " (kxtool help " << name
           << " shows the usage)\n";
    return kExitUsage;
}

// Only plain digits are accepted, with no sign or blanks. At most 18 digits means value * 10 + 9
// cannot overflow int64. For example, "007" gives 7, "-5" gives nullopt, and min and max are
// inclusive.
std::optional<std::int64_t> parseNumber(std::string_view text, std::int64_t min, std::int64_t max) {
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

bool readCsvFormat(const CommandLine& line, std::string_view command,
                   std::optional<TextEncoding>& encoding, std::optional<char>& delimiter, Io& io) {
    // An option that is absent leaves encoding or delimiter untouched, so the caller's default
    // stays in place.
    if (const std::string* value = line.value("encoding")) {
        if (*value == "utf-8" || *value == "UTF-8") {
            encoding = TextEncoding::Utf8;
        } else if (*value == "windows-1252" || *value == "cp1252") {
            encoding = TextEncoding::Windows1252;
        } else {
            wrongUsage(io, command,
                       "--encoding takes utf-8 or windows-1252, not \"" + printable(*value) + "\"");
            return false;
        }
    }
    if (const std::string* value = line.value("delimiter")) {
        if (*value != "," && *value != ";") {
            wrongUsage(io, command, "--delimiter takes , or ;, not \"" + printable(*value) + "\"");
            return false;
        }
        delimiter = (*value)[0];
    }
    return true;
}

std::string csvRecord(const std::vector<std::string>& fields, const CsvFormat& format) {
    // The final '\0' ends the set for find_first_of and is not searched for itself. The delimiter,
    // a quote, CR and LF force quoting.
    const char specials[] = {format.delimiter, '"', '\r', '\n', '\0'};
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.push_back(format.delimiter);
        // Fields are held in Windows-1252 and converted only when the output is UTF-8.
        std::string text = format.encoding == TextEncoding::Utf8 ? toUtf8(fields[i]) : fields[i];
        // A text starting with = + - @ or ' gets an extra apostrophe in front: "=1+1" becomes
        // "'=1+1" and "-5" becomes "'-5".
        if (format.protectFormulas && !text.empty() &&
            std::string_view("=+-@'").find(text[0]) != std::string_view::npos)
            text.insert(0, 1, '\'');
        // A field is quoted only when it holds a special character, and quotes inside it are
        // doubled: a"b becomes "a""b".
        if (text.find_first_of(specials) == std::string::npos) {
            out += text;
            continue;
        }
        out.push_back('"');
        for (char c : text) {
            if (c == '"')
                out.push_back('"');
            out.push_back(c);
        }
        out.push_back('"');
    }
    out += "\r\n";
    return out;
}

int writeOutput(Io& io, const std::string& text) {
    io.out << text;
    // The flush makes a write failure show in the stream state now, rather than at exit.
    io.out.flush();
    // run() reports output that could not be written, for every command alike.
    return io.out ? kExitSuccess : kExitFailure;
}

namespace {
// Output goes out in blocks of about 64 KiB. The extra 4096 bytes reserved let the line that
// crosses the block size usually fit without growing the buffer.
constexpr std::size_t kOutputBlock = 64 * 1024;
}

OutputText::OutputText(Io& io) : m_io(io) {
    m_text.reserve(kOutputBlock + 4096);
}

void OutputText::endLine() {
    m_text += '\n';
    // The buffer is written only after a line has ended, so a line is never split between two
    // writes.
    if (m_text.size() >= kOutputBlock) {
        m_io.out << m_text;
        m_text.clear();
    }
}

int OutputText::finish() {
    return writeOutput(m_io, m_text);
}

bool loadPair(const std::string& worksPath, katalox::Library& library, Io& io,
              katalox::FileSystem& fs, bool lockHeld) {
    using namespace katalox;
    // Both files of one save, whatever another program writes meanwhile.
    PairSnapshot pair(fs, worksPath, lockHeld);
    // The snapshot's problem, such as a file it could not read consistently, stops the load before
    // either file is parsed.
    if (!pair.problem().empty()) {
        fail(io, worksPath + ": " + pair.problem());
        return false;
    }
    // Both files are read through the same snapshot, and the shelves path is the one the snapshot
    // found.
    LibraryFileRead works = readLibraryFile(worksPath, CollectionKind::Works, pair);
    if (!works.ok) {
        fail(io, worksPath + ": " + works.reason);
        return false;
    }
    const std::string& shelvesPath = pair.shelvesPath();
    LibraryFileRead shelves = readLibraryFile(shelvesPath, CollectionKind::Shelves, pair);
    if (!shelves.ok) {
        fail(io, shelvesPath + ": " + shelves.reason);
        return false;
    }
    // The library is changed only after both files have been read successfully; on any failure it
    // keeps its previous collections.
    library.catalogue.adopt(std::move(works.collection));
    library.shelves.adopt(std::move(shelves.collection));
    return true;
}

std::string inUseText(const std::string& worksPath, const katalox::LockHolder& holder) {
    return worksPath + ": the library is in use by another program" + holderText(holder) +
           "; nothing was written";
}

std::string saveFailureText(const katalox::LibrarySaveResult& saved, const std::string& worksPath,
                            const std::string& shelvesPath, katalox::FileSystem& fs) {
    using katalox::LibraryFile;
    // The causes are checked in this order: lock held by another, lock lost, a stated problem, and
    // then the file that failed. The first match gives the text.
    if (saved.locked)
        return inUseText(worksPath, saved.holder);
    if (saved.lockLost)
        return worksPath + ": the library's lock file was removed or replaced while it was held, "
                           "so another program may have saved it; nothing was written";
    if (!saved.problem.empty())
        return worksPath + ": " + saved.problem + "; nothing was written";
    switch (saved.failed) {
    case LibraryFile::Journal:
        // The journal's path is derived from the final works path that the file system resolves.
        return katalox::journalFileFor(fs.finalPath(worksPath)) +
               ": cannot be written; the library is as it was";
    case LibraryFile::Shelves:
        return shelvesPath + ": cannot be written; the library is as it was";
    case LibraryFile::None:
    case LibraryFile::Works:
        break;
    }
    return worksPath + ": cannot be written; the library is as it was";
}

std::string holderText(const katalox::LockHolder& holder) {
    // Gives an empty text when neither is known. Otherwise, pid 42 on host h gives " (process 42
    // on h)", and a host alone gives " (host h)".
    if (holder.host.empty() && holder.pid == 0)
        return {};
    std::string text = " (";
    if (holder.pid != 0)
        text += "process " + std::to_string(holder.pid);
    if (!holder.host.empty())
        text += (holder.pid != 0 ? " on " : "host ") + holder.host;
    return text + ")";
}

int inUse(Io& io, const std::string& worksPath, const katalox::LockHolder& holder) {
    return fail(io, inUseText(worksPath, holder));
}

bool refuseExistingLibrary(const std::string& worksPath, katalox::FileSystem& fs, Io& io) {
    // Checks the works file and the shelves file that locateShelvesFile names; the first one that
    // exists is reported.
    for (const std::string& path : {worksPath, katalox::locateShelvesFile(worksPath, fs)})
        if (fs.isFile(path)) {
            fail(io, path + " exists; --force replaces the library");
            return true;
        }
    return false;
}

std::string helperProgram(std::string_view name) {
    // A helper program must be executable; helperModule asks only for read access.
    return katalox::programPartPath(name, X_OK);
}

std::string helperModule(std::string_view name) {
    // A shared object is installed readable, not executable.
    return katalox::programPartPath(name, R_OK);
}

} // namespace kxtool
