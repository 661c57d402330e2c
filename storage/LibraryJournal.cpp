/*
 * Writes, parses and acts on the rollback journal of a pair save. journalText turns entries into
 * keyed, length-prefixed lines closed by a hash line, and parseJournal and readJournal turn bytes
 * from disk back into entries, telling a complete journal from one cut short before its end line
 * and from damage. journalScopeProblem accepts a complete journal only when it names this
 * library's files and copies named as a save names them. recoverLibrary then undoes the renames in
 * reverse order, flushes the folders, removes the journal and tidies the copies, and
 * removeLeftovers removes copies whose process no longer runs.
 */
#include "storage/LibraryJournal.h"

#include "storage/LibraryFiles.h"
#include "storage/LibraryLock.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace katalox {
namespace {

// Checked byte for byte; a text that is only a beginning of this line counts as cut short, any
// other start as damage.
constexpr std::string_view kHeader = "katalox journal 1\n";
// The size cap given to readFile; a journal that does not read as Ok under it is Unreadable.
constexpr std::size_t kMaxJournal = 64 * 1024;

// One byte at a time: XOR, then multiply, wrapping modulo 2^64 as unsigned arithmetic does; the
// cast to unsigned char makes bytes above 0x7F hash alike whether char is signed or not.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Always 16 lowercase hex digits, zero-padded, so the end line has one fixed shape; the 17th byte
// takes snprintf's terminator.
std::string hashText(std::string_view bytes) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fnv1a(bytes)));
    return text;
}

// A path in the journal's folder is written as its bare name, e.g. folder "/lib" and value
// "/lib/a.kxb" give "file 5 a.kxb\n"; the length lets takeLine take exactly that many bytes,
// spaces or newlines included.
void addLine(std::string& out, std::string_view key, std::string_view value,
             std::string_view folder) {
    const std::string shown = folderOf(value) == folder ? fileNameOf(value) : std::string(value);
    out += key;
    out += ' ';
    out += std::to_string(shown.size());
    out += ' ';
    out += shown;
    out += '\n';
}

// Whether `text` from `at` on is a beginning of `expected` (true at the end).
bool beginsLike(std::string_view text, std::size_t at, std::string_view expected) {
    const std::string_view rest = text.substr(at);
    // Strictly shorter: a rest as long as `expected` is either all of it or something else. An
    // empty rest is a beginning of any non-empty `expected`, so text that stops here reads as cut
    // short.
    return rest.size() < expected.size() && expected.substr(0, rest.size()) == rest;
}

// Reads "KEY LENGTH VALUE\n" at `at`.
JournalParse takeLine(std::string_view text, std::size_t& at, std::string_view key,
                      std::string& value, std::string_view folder) {
    // The key and its space come first; text ending inside them was cut short, other bytes are
    // damage.
    const std::string head = std::string(key) + " ";
    if (beginsLike(text, at, head))
        return JournalParse::CutShort;
    if (text.substr(at, head.size()) != head)
        return JournalParse::Damaged;
    std::size_t i = at + head.size();
    std::size_t length = 0;
    const std::size_t digits = i;
    // At most six digits are taken, so the length stays below 1,000,000; a seventh digit leaves
    // `i` on a digit, which is not the space and so gives Damaged.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digits < 6)
        length = length * 10 + static_cast<std::size_t>(text[i++] - '0');
    if (i == text.size())
        return JournalParse::CutShort;
    if (i == digits || text[i] != ' ')
        return JournalParse::Damaged;
    // After the space, `length` value bytes and the newline must remain: "new 3 abc" with no
    // newline has 3 < 4 and is CutShort. Here i < text.size(), so the subtraction cannot wrap.
    if (text.size() - i - 1 < length + 1)
        return JournalParse::CutShort;
    const std::string_view shown = text.substr(i + 1, length);
    // A NUL byte cannot be part of a path, so one inside the value is damage.
    if (text[i + 1 + length] != '\n' || shown.find('\0') != std::string_view::npos)
        return JournalParse::Damaged;
    // Past the space, the value and its newline: i + 1 + length + 1.
    at = i + 2 + length;
    // Zero length means no file (an entry with no old file); a bare name is joined with the
    // journal's folder; an absolute path is kept.
    if (shown.empty())
        value.clear();
    else if (shown.find('/') == std::string_view::npos)
        value = pathIn(folder, shown);
    else if (shown.front() == '/')
        value = std::string(shown);
    else
        return JournalParse::Damaged; // relative to a folder no reader knows
    return JournalParse::Complete;
}

JournalParse parseText(std::string_view text, const std::string& journalPath,
                       std::vector<JournalEntry>& entries) {
    entries.clear();
    if (beginsLike(text, 0, kHeader))
        return JournalParse::CutShort;
    if (text.substr(0, kHeader.size()) != kHeader)
        return JournalParse::Damaged;
    const std::string folder = folderOf(journalPath);
    std::size_t at = kHeader.size();
    // Entries repeat while the next line starts with "file "; each must bring its file, old and
    // new lines in that order.
    while (text.substr(at, 5) == "file ") {
        JournalEntry e;
        // takeLine fills e's members through these pointers; any result but Complete ends the
        // parse with that result.
        for (auto [key, value] : {std::pair<std::string_view, std::string*>{"file", &e.path},
                                  {"old", &e.old},
                                  {"new", &e.fresh}})
            if (const JournalParse r = takeLine(text, at, key, *value, folder);
                r != JournalParse::Complete)
                return r;
        // A save replaces the works and shelves files at most, so a third entry is damage, as is
        // an entry without its file or its new copy; only old may be empty.
        if (e.path.empty() || e.fresh.empty() || entries.size() == 2)
            return JournalParse::Damaged;
        entries.push_back(std::move(e));
    }
    // Hashes the header and every entry line, the same bytes journalText hashed before adding its
    // end line.
    const std::string end = "end " + hashText(text.substr(0, at)) + "\n";
    if (beginsLike(text, at, "file ") || beginsLike(text, at, end))
        return JournalParse::CutShort;
    // No entries, or any byte after the end line, is damage.
    if (entries.empty() || text.substr(at) != end)
        return JournalParse::Damaged;
    return JournalParse::Complete;
}

// A name that a save of `file` gives a copy beside it, with one of the suffixes.
bool isCopyName(const std::string& copy, const std::string& file,
                std::initializer_list<std::string_view> suffixes) {
    // Same folder; leftoverOwner must take the name as one made from the file's name, and a suffix
    // must end it with at least one byte before it.
    if (folderOf(copy) != folderOf(file))
        return false;
    const std::string name = fileNameOf(copy);
    if (!leftoverOwner(name, fileNameOf(file)))
        return false;
    for (const std::string_view suffix : suffixes)
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            return true;
    return false;
}

// The folder's own stamp, so two spellings of one folder compare equal.
std::optional<FileStamp> folderStamp(const std::string& folder, FileSystem& fs) {
    // An empty folder is the current one.
    return fs.stamp(folder.empty() ? std::string(".") : folder);
}

bool sameFolder(const std::string& a, const std::string& b, FileSystem& fs) {
    if (a == b)
        return true;
    const auto sa = folderStamp(a, fs), sb = folderStamp(b, fs);
    // A folder that cannot be stamped never matches a differently spelled one.
    return sa && sb && sa->device == sb->device && sa->inode == sb->inode;
}

} // namespace

bool samePlace(const std::string& a, const std::string& b, FileSystem& fs) {
    // File names are compared byte for byte; only the folder may be spelled two ways.
    return fileNameOf(a) == fileNameOf(b) && sameFolder(folderOf(a), folderOf(b), fs);
}

std::vector<std::string> foldersOf(const std::vector<std::string>& paths) {
    std::vector<std::string> folders;
    for (const std::string& p : paths)
        if (std::find(folders.begin(), folders.end(), folderOf(p)) == folders.end())
            folders.push_back(folderOf(p));
    return folders;
}

bool syncFolders(const std::vector<std::string>& folders, FileSystem& fs) {
    bool ok = true;
    for (const std::string& folder : folders)
        ok = fs.syncFolder(folder) && ok;
    return ok;
}

std::string journalText(const std::vector<JournalEntry>& entries, const std::string& journalPath) {
    const std::string folder = folderOf(journalPath);
    std::string out(kHeader);
    for (const JournalEntry& e : entries) {
        addLine(out, "file", e.path, folder);
        addLine(out, "old", e.old, folder);
        addLine(out, "new", e.fresh, folder);
    }
    // The hash covers the header and all entry lines, which parseText recomputes.
    out += "end " + hashText(out) + "\n";
    return out;
}

JournalParse parseJournal(std::string_view text, const std::string& journalPath,
                          std::vector<JournalEntry>& entries) {
    JournalParse result = parseText(text, journalPath, entries);
    if (result == JournalParse::Damaged) {
        // A power cut may leave the unwritten end of a file as zero bytes.
        std::string_view written = text;
        // E.g. "katalox journal 1\nfile 5 a.kxb\n" followed by zero bytes is Damaged whole but
        // CutShort trimmed, and so counts as cut short; a trimmed text that parses Complete stays
        // Damaged.
        while (!written.empty() && written.back() == '\0')
            written.remove_suffix(1);
        if (written.size() < text.size() &&
            parseText(written, journalPath, entries) == JournalParse::CutShort)
            result = JournalParse::CutShort;
    }
    // Callers never see a partial list.
    if (result != JournalParse::Complete)
        entries.clear();
    return result;
}

JournalScope journalScopeFor(const std::string& worksPath, const std::string& shelvesPath,
                             FileSystem& fs) {
    JournalScope scope;
    scope.works = fs.finalPath(worksPath);
    scope.shelves.push_back(fs.finalPath(shelvesPath));
    const std::string derived = fs.finalPath(shelvesFileNameFor(worksPath));
    // The derived name is added only when it differs, so `shelves` holds one or two names.
    if (derived != scope.shelves.front())
        scope.shelves.push_back(derived);
    return scope;
}

JournalRead readJournal(const std::string& journalPath, FileSystem& fs,
                        std::vector<JournalEntry>& entries) {
    entries.clear();
    const auto there = fs.stamp(journalPath);
    if (!there)
        return JournalRead::None;
    FileBytes text;
    // A folder or other non-regular entry, or a read that is not Ok, is Unreadable.
    if (!there->regular ||
        fs.readFile(journalPath, kMaxJournal, text) != FileSystem::ReadResult::Ok)
        return JournalRead::Unreadable;
    switch (parseJournal(text.view(), journalPath, entries)) {
    case JournalParse::Complete:
        return JournalRead::Complete;
    case JournalParse::CutShort:
        return JournalRead::CutShort;
    case JournalParse::Damaged:
        break;
    }
    return JournalRead::Unreadable;
}

std::string journalScopeProblem(const std::vector<JournalEntry>& entries, const JournalScope& scope,
                                FileSystem& fs) {
    std::vector<std::string> seen;
    for (const JournalEntry& e : entries) {
        bool ours = samePlace(e.path, scope.works, fs);
        // Ours when it is the works file or either shelves name.
        for (const std::string& shelves : scope.shelves)
            ours = ours || samePlace(e.path, shelves, fs);
        if (!ours)
            return "it names a file that is not one of this library's";
        for (const std::string& other : seen)
            if (samePlace(e.path, other, fs))
                return "it names one file twice";
        seen.push_back(e.path);
        // The new copy must end ".tmp"; an old copy, where named, ".bak" or ".tmp".
        if (!isCopyName(e.fresh, e.path, {".tmp"}) ||
            (!e.old.empty() && !isCopyName(e.old, e.path, {".bak", ".tmp"})))
            return "it names a copy that no save of this library makes";
    }
    return {};
}

std::string journalProblem(const std::string& journalPath, const JournalScope& scope,
                           FileSystem& fs) {
    std::vector<JournalEntry> entries;
    switch (readJournal(journalPath, fs, entries)) {
    case JournalRead::None:
    case JournalRead::CutShort:
        return {};
    case JournalRead::Unreadable:
        return "the journal " + journalPath + " cannot be read or is damaged; it was left alone";
    case JournalRead::Complete:
        break;
    }
    const std::string problem = journalScopeProblem(entries, scope, fs);
    if (problem.empty())
        return {};
    return "the journal " + journalPath + " is not this library's (" + problem +
           "); it was left alone";
}

Recovery recoverLibrary(const JournalScope& scope, FileSystem& fs, std::string* problem) {
    const std::string journal = journalFileFor(scope.works);
    std::vector<JournalEntry> entries;
    // The reason is worked out by reading the journal again, and only when the caller asked for
    // it.
    const auto refuse = [&]() {
        if (problem)
            *problem = journalProblem(journal, scope, fs);
        return Recovery::Refused;
    };
    switch (readJournal(journal, fs, entries)) {
    case JournalRead::None:
        return Recovery::Nothing;
    case JournalRead::Unreadable:
        return refuse();
    case JournalRead::CutShort:
        // No rename had happened: the pair is the old one.
        if (!fs.remove(journal) || !fs.syncFolder(folderOf(journal)))
            return Recovery::Failed;
        return Recovery::RolledBack;
    case JournalRead::Complete:
        break;
    }
    if (!journalScopeProblem(entries, scope, fs).empty())
        return refuse();
    std::vector<std::string> paths{journal};
    // Reverse order undoes the later rename first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        paths.push_back(it->path);
        if (!it->old.empty()) {
            // Where the old file's second name is gone, it is back already.
            if (fs.stamp(it->old) && !fs.rename(it->old, it->path))
                return Recovery::Failed;
        } else if (!fs.stamp(it->fresh) && fs.stamp(it->path) && !fs.remove(it->path)) {
            // The file came with the save only once its new file is gone
            // by the rename; while the new file is there, it is someone's.
            return Recovery::Failed;
        }
    }
    const std::vector<std::string> folders = foldersOf(paths);
    // The undone renames must be on the disk before the journal goes, or a crash between could
    // leave no journal and a pair only partly restored.
    if (!syncFolders(folders, fs))
        return Recovery::Failed;
    if (!fs.remove(journal) || !fs.syncFolder(folderOf(journal)))
        return Recovery::Failed;
    // What is left: new files never renamed, and a second name of an old file
    // that a rename onto itself kept. Tidying only: the undo is on the disk.
    for (const JournalEntry& e : entries) {
        if (!e.fresh.empty() && fs.stamp(e.fresh))
            static_cast<void>(fs.remove(e.fresh));
        if (!e.old.empty() && fs.stamp(e.old))
            static_cast<void>(fs.remove(e.old));
    }
    syncFolders(folders, fs);
    return Recovery::RolledBack;
}

void removeLeftovers(const std::vector<std::string>& libraryPaths, FileSystem& fs) {
    // Each entry is checked against each library path in that folder; the first path that names it
    // as a dead process's copy removes it, and the break ends the look for that entry.
    for (const std::string& folder : foldersOf(libraryPaths)) {
        bool removed = false;
        for (const std::string& entry : fs.folderEntries(folder)) {
            for (const std::string& p : libraryPaths) {
                if (folderOf(p) != folder)
                    continue;
                const std::optional<long> owner = leftoverOwner(entry, fileNameOf(p));
                if (owner && !fs.processAlive(*owner)) {
                    // The remove comes first, so it runs even once `removed` is true; the folder
                    // is flushed only when a removal succeeded.
                    removed = fs.remove(pathIn(folder, entry)) || removed;
                    break;
                }
            }
        }
        // Tidying only: a leftover that comes back is removed next time.
        if (removed)
            static_cast<void>(fs.syncFolder(folder));
    }
}

} // namespace katalox
