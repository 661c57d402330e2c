/*
 * Writes, parses and replays the rollback journal of a pair save, and clears stale temporaries and
 * backups. journalText and parseJournal are inverses. Each entry becomes three length-prefixed
 * lines, with names in the journal's folder stored bare and joined back on parsing. The end line
 * carries a hash of everything before it, so a partly written journal is refused. recoverLibrary
 * reads the journal through readJournal, undoes the renames in reverse order, syncs the folders,
 * removes the journal, and only then deletes the files the save left behind.
 */
#include "core/LibraryJournal.h"

#include "core/LibraryLock.h"

#include <algorithm>
#include <cstdio>

namespace katalox {
namespace {

constexpr std::string_view kHeader = "katalox journal 1\n";
// A larger journal is not read and counts as Unreadable.
constexpr std::size_t kMaxJournal = 64 * 1024;

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::string hashText(std::string_view bytes) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fnv1a(bytes)));
    return text;
}

void addLine(std::string& out, std::string_view key, std::string_view value,
             std::string_view folder) {
    // Only the name is stored when the value lies directly in the journal's folder: journal
    // "lib/x.KXB-journal" and value "lib/x.KXB" give "file 5 x.KXB".
    const std::string shown =
        folderOf(value) == folder ? fileNameOf(value) : std::string(value);
    out += key;
    out += ' ';
    out += std::to_string(shown.size());
    out += ' ';
    out += shown;
    out += '\n';
}

// Reads "KEY LENGTH VALUE\n" at `at`; false when it is not there.
bool takeLine(std::string_view text, std::size_t& at, std::string_view key, std::string& value,
              std::string_view folder) {
    if (text.substr(at, key.size() + 1) != std::string(key) + " ")
        return false;
    std::size_t i = at + key.size() + 1;
    std::size_t length = 0;
    const std::size_t digits = i;
    // At most six digits are read, so a length stays below 1000000 and cannot overflow.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digits < 6)
        length = length * 10 + static_cast<std::size_t>(text[i++] - '0');
    // Needs at least one digit, a blank after them, and room for the value plus its newline in
    // what remains.
    if (i == digits || i >= text.size() || text[i] != ' ' || text.size() - i - 1 < length + 1)
        return false;
    const std::string_view shown = text.substr(i + 1, length);
    if (text[i + 1 + length] != '\n')
        return false;
    at = i + 2 + length;
    // An empty value stays empty (no old file), a value without a slash is joined with the
    // journal's folder, and one with a slash is kept as written.
    if (shown.empty())
        value.clear();
    else if (shown.find('/') == std::string_view::npos)
        value = pathIn(folder, shown);
    else
        value = std::string(shown);
    return true;
}

} // namespace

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
    // The hash covers the header and all entry lines, not the end line itself.
    out += "end " + hashText(out) + "\n";
    return out;
}

std::optional<std::vector<JournalEntry>> parseJournal(std::string_view text,
                                                      const std::string& journalPath) {
    if (text.substr(0, kHeader.size()) != kHeader)
        return std::nullopt;
    const std::string folder = folderOf(journalPath);
    std::vector<JournalEntry> entries;
    std::size_t at = kHeader.size();
    // Entries go on while the next line starts with "file "; whatever follows must be the end
    // line.
    while (text.substr(at, 5) == "file ") {
        JournalEntry e;
        if (!takeLine(text, at, "file", e.path, folder) || e.path.empty() ||
            !takeLine(text, at, "old", e.old, folder) ||
            !takeLine(text, at, "new", e.fresh, folder))
            return std::nullopt;
        entries.push_back(std::move(e));
    }
    // The rest must be exactly the end line with a matching hash, so trailing bytes are refused;
    // so is a journal with no entries.
    if (entries.empty() || text.substr(at) != "end " + hashText(text.substr(0, at)) + "\n")
        return std::nullopt;
    return entries;
}

JournalRead readJournal(const std::string& journalPath, FileSystem& fs,
                        std::vector<JournalEntry>& entries) {
    entries.clear();
    if (!fs.stamp(journalPath))
        return JournalRead::None;
    FileBytes text;
    if (fs.readFile(journalPath, kMaxJournal, text) != FileSystem::ReadResult::Ok)
        return JournalRead::Unreadable;
    auto parsed = parseJournal(text.view(), journalPath);
    if (!parsed)
        return JournalRead::CutShort;
    entries = std::move(*parsed);
    return JournalRead::Complete;
}

Recovery recoverLibrary(const std::string& finalWorksPath, FileSystem& fs) {
    const std::string journal = journalFileFor(finalWorksPath);
    std::vector<JournalEntry> entries;
    switch (readJournal(journal, fs, entries)) {
    case JournalRead::None:
        return Recovery::Nothing;
    case JournalRead::Unreadable:
        return Recovery::Failed;
    case JournalRead::CutShort:
        // No rename had happened: the pair is the old one.
        if (!fs.remove(journal) || !fs.syncFolder(folderOf(journal)))
            return Recovery::Failed;
        return Recovery::RolledBack;
    case JournalRead::Complete:
        break;
    }
    std::vector<std::string> paths{journal};
    // Entries are undone in reverse order: a path with an old file gets it back by renaming the
    // second name onto it, and a path without one is removed if it exists.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        paths.push_back(it->path);
        if (!it->old.empty()) {
            // Where the old file's second name is gone, it is back already.
            if (fs.stamp(it->old) && !fs.rename(it->old, it->path))
                return Recovery::Failed;
        } else if (fs.stamp(it->path) && !fs.remove(it->path)) {
            return Recovery::Failed;
        }
    }
    // The journal is in paths, so its folder is synced along with those of the library files.
    const std::vector<std::string> folders = foldersOf(paths);
    if (!syncFolders(folders, fs))
        return Recovery::Failed;
    // The journal goes only once the restored names are on the disk; a failure before here leaves
    // it for the next attempt to replay.
    if (!fs.remove(journal) || !fs.syncFolder(folderOf(journal)))
        return Recovery::Failed;
    // What is left: new files never renamed, and a second name of an old file
    // that a rename onto itself kept.
    for (const JournalEntry& e : entries) {
        // Removal results and the last sync are not checked: the old pair is already restored.
        if (!e.fresh.empty() && fs.stamp(e.fresh))
            fs.remove(e.fresh);
        if (!e.old.empty() && fs.stamp(e.old))
            fs.remove(e.old);
    }
    syncFolders(folders, fs);
    return Recovery::RolledBack;
}

void removeLeftovers(const std::vector<std::string>& libraryPaths, FileSystem& fs) {
    for (const std::string& folder : foldersOf(libraryPaths)) {
        bool removed = false;
        for (const std::string& entry : fs.folderEntries(folder)) {
            for (const std::string& p : libraryPaths) {
                if (folderOf(p) != folder)
                    continue;
                // An entry is removed when leftoverOwner ties it to a library file of this folder
                // and its process is not alive; the first matching file decides.
                const std::optional<long> owner = leftoverOwner(entry, fileNameOf(p));
                if (owner && !fs.processAlive(*owner)) {
                    removed = fs.remove(pathIn(folder, entry)) || removed;
                    break;
                }
            }
        }
        if (removed)
            fs.syncFolder(folder);
    }
}

} // namespace katalox
