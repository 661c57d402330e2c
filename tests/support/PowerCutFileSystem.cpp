/*
 * Models a disk under a running program so a test can cut the power mid-save: m_names is what the
 * program sees, m_onDisk the folder entries on the disk, m_pending the folder changes waiting for
 * syncFolder, and m_sizes each file's written and synced byte counts. Create, link, rename and
 * remove go through change(), which applies to m_names at once and queues the change; writes and
 * syncs update the sizes. After each step keepMoment snapshots onDisk, pending and sizes, and
 * statesAt expands one snapshot into the disks a cut there could leave. Bytes only grow, so a
 * moment's sizes suffice to cut them back.
 */
#include "tests/support/PowerCutFileSystem.h"

#include <algorithm>

namespace katalox {
namespace {

class PowerCutLock : public FileLock {
public:
    PowerCutLock(PowerCutFileSystem& fs, std::string path) : m_fs(fs), m_path(std::move(path)) {}
    // Releases by name alone; inPlace is always true, so no lock is ever seen as lost.
    ~PowerCutLock() override { m_fs.releaseLock(m_path); }
    // Nobody removes a lock file in this model.
    bool inPlace() const override { return true; }

private:
    PowerCutFileSystem& m_fs;
    std::string m_path;
};

// splitmix64, for a sample that is the same on every run.
std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

using Subset = std::vector<bool>; // which pending changes a power cut keeps

// All subsets of n changes when there are at most `max`; else every prefix,
// every set with one change dropped, every single change, and a sample.
std::vector<Subset> subsetsOf(std::size_t n, std::size_t max, std::uint64_t seed) {
    std::vector<Subset> out;
    // Every subset when n < 20 and 2^n fits in max; with n = 3 that is 8 subsets, and mask 5 keeps
    // changes 0 and 2.
    if (n < 20 && (std::size_t{1} << n) <= max) {
        for (std::size_t mask = 0; mask < (std::size_t{1} << n); ++mask) {
            Subset s(n);
            for (std::size_t i = 0; i < n; ++i)
                s[i] = (mask >> i & 1) != 0;
            out.push_back(std::move(s));
        }
        return out;
    }
    // The set merges repeats, e.g. the prefix of length 1 equals the single of change 0, and
    // orders the result by vector comparison rather than by insertion.
    std::set<Subset> chosen;
    for (std::size_t k = 0; k <= n; ++k) {
        Subset prefix(n, false);
        std::fill(prefix.begin(), prefix.begin() + static_cast<std::ptrdiff_t>(k), true);
        chosen.insert(prefix);
    }
    for (std::size_t i = 0; i < n; ++i) {
        Subset dropped(n, true), single(n, false);
        dropped[i] = false;
        single[i] = true;
        chosen.insert(dropped);
        chosen.insert(single);
    }
    // Random subsets are added until max distinct ones or 4 * max tries; when the fixed ones
    // already reach max, none are added.
    for (std::size_t tries = 0; chosen.size() < max && tries < 4 * max; ++tries) {
        Subset s(n);
        for (std::size_t i = 0; i < n; ++i)
            s[i] = (nextRandom(seed) & 1) != 0;
        chosen.insert(std::move(s));
    }
    return {chosen.begin(), chosen.end()};
}

} // namespace

class PowerCutOutputFile : public OutputFile {
public:
    PowerCutOutputFile(PowerCutFileSystem& fs, std::uint64_t file, std::string name)
        : m_fs(fs), m_file(file), m_name(std::move(name)) {}
    // Each write and each sync records its own moment, so a cut can fall between two writes to one
    // file.
    bool write(std::string_view bytes) override {
        m_fs.append(m_file, bytes);
        m_fs.keepMoment("write " + m_name + " " + std::to_string(bytes.size()));
        return true;
    }
    // Marks every byte written so far as synced; the bytes themselves stay in m_bytes.
    bool sync() override {
        m_fs.syncFile(m_file);
        m_fs.keepMoment("sync " + m_name);
        return true;
    }
    bool close() override { return true; }

private:
    PowerCutFileSystem& m_fs;
    std::uint64_t m_file;
    std::string m_name;
};

std::optional<std::string> DiskImage::bytesAt(const std::string& path) const {
    const auto it = names.find(path);
    if (it == names.end())
        return std::nullopt;
    return files.at(it->second);
}

std::string DiskImage::key() const {
    std::map<std::uint64_t, std::size_t> number; // files numbered in the order first named
    std::string key;
    for (const auto& [path, file] : names) {
        // Numbers follow the sorted names, so images that differ only in file numbers give one
        // key: names a→7, b→7, c→3 number a and b as 0 and c as 1.
        const std::size_t n = number.emplace(file, number.size()).first->second;
        const std::string& bytes = files.at(file);
        key += path + '\0' + std::to_string(n) + '\0' + std::to_string(bytes.size()) + '\0' +
               bytes + '\0';
    }
    return key;
}

// Everything given counts as synced, both name maps start alike, and m_nextFile passes the largest
// given number so new files never reuse one.
PowerCutFileSystem::PowerCutFileSystem(const DiskImage& disk, long pid)
    : m_names(disk.names), m_onDisk(disk.names), m_bytes(disk.files), m_pid(pid) {
    for (const auto& [file, bytes] : m_bytes) {
        m_sizes[file] = {bytes.size(), bytes.size()};
        m_nextFile = std::max(m_nextFile, file + 1);
    }
    settle();
}

// Also calls settle, so pending changes become durable and the record and the moments start over.
void PowerCutFileSystem::setFile(const std::string& path, const std::string& bytes) {
    const std::uint64_t file = newFile();
    m_bytes[file] = bytes;
    m_sizes[file] = {bytes.size(), bytes.size()};
    m_names[path] = file;
    m_onDisk[path] = file;
    settle();
}

void PowerCutFileSystem::settle() {
    // Pending changes are applied in the order made, as if every folder had been synced.
    for (const Change& c : m_pending)
        apply(c, m_onDisk);
    m_pending.clear();
    for (auto& [file, sizes] : m_sizes)
        sizes.synced = sizes.written;
    m_record.clear();
    m_moments.assign(1, Moment{m_onDisk, m_pending, m_sizes});
}

std::optional<std::string> PowerCutFileSystem::file(const std::string& path) const {
    const auto it = m_names.find(path);
    if (it == m_names.end())
        return std::nullopt;
    return m_bytes.at(it->second);
}

DiskImage PowerCutFileSystem::current() const {
    DiskImage image;
    image.names = m_names;
    for (const auto& [path, file] : m_names)
        image.files[file] = m_bytes.at(file);
    return image;
}

std::vector<DiskImage> PowerCutFileSystem::statesAt(std::size_t moment,
                                                    const PowerCutBounds& bounds) const {
    const Moment& m = m_moments.at(moment);
    // The files whose last bytes are not on the disk yet: each keeps them,
    // loses them or keeps half of them.
    std::set<std::uint64_t> named;
    // Files named on the disk or by a pending change are the ones a cut state can hold.
    for (const auto& [path, file] : m.onDisk)
        named.insert(file);
    for (const Change& c : m.pending)
        named.insert(c.file);
    std::vector<std::pair<std::uint64_t, std::vector<std::size_t>>> unflushed;
    for (const std::uint64_t file : named) {
        const Sizes s = m.sizes.at(file);
        if (s.synced == s.written)
            continue;
        // Lost, one byte kept, half kept, all kept.
        std::set<std::size_t> lengths{s.synced, s.synced + 1, s.synced + (s.written - s.synced) / 2,
                                      s.written};
        // With 10 bytes synced and 20 written the lengths are 10, 11, 15 and 20; with 10 and 11
        // the set leaves just 10 and 11.
        unflushed.emplace_back(file, std::vector<std::size_t>(lengths.begin(), lengths.end()));
    }
    // The product of each unflushed file's count of lengths; every subset of kept changes is
    // paired with every such combination.
    std::size_t dataChoices = 1;
    for (const auto& u : unflushed)
        dataChoices *= u.second.size();

    std::vector<DiskImage> states;
    // Seeding with moment + 1 samples each moment differently yet identically on every run; the
    // states number subsets times dataChoices.
    for (const Subset& kept : subsetsOf(m.pending.size(), bounds.maxSubsets, moment + 1)) {
        std::map<std::string, std::uint64_t> names = m.onDisk;
        for (std::size_t i = 0; i < m.pending.size(); ++i)
            if (kept[i])
                apply(m.pending[i], names);
        for (std::size_t choice = 0; choice < dataChoices; ++choice) {
            std::map<std::uint64_t, std::size_t> length;
            // Decodes choice as a mixed-radix number: with files of 4 and 2 lengths, choice 5
            // takes index 1 of the first, then 5 / 4 = 1 gives index 1 of the second.
            for (std::size_t rest = choice, i = 0; i < unflushed.size(); ++i) {
                const auto& lengths = unflushed[i].second;
                length[unflushed[i].first] = lengths[rest % lengths.size()];
                rest /= lengths.size();
            }
            DiskImage image;
            image.names = names;
            for (const auto& [path, file] : names) {
                const auto it = length.find(file);
                // A file with no unflushed bytes is cut to its synced length at that moment; since
                // bytes are only appended, a prefix of the current bytes is what the file held
                // then.
                image.files[file] = m_bytes.at(file).substr(
                    0, it != length.end() ? it->second : m.sizes.at(file).synced);
            }
            states.push_back(std::move(image));
        }
    }
    return states;
}

FileSystem::ReadResult PowerCutFileSystem::readFile(const std::string& path, std::size_t maxSize,
                                                    FileBytes& contents) {
    contents = {};
    const auto it = m_names.find(path);
    if (it == m_names.end())
        return ReadResult::CannotOpen;
    const std::string& bytes = m_bytes.at(it->second);
    if (bytes.size() > maxSize)
        return ReadResult::TooLarge;
    contents = FileBytes::copyOf(bytes);
    return ReadResult::Ok;
}

std::string PowerCutFileSystem::uniqueBeside(const std::string& path, const char* suffix) {
    std::string name;
    do
        name = besideName(path, m_pid, ++m_counter, 0, suffix);
    while (m_names.count(name));
    return name;
}

std::uint64_t PowerCutFileSystem::newFile() {
    const std::uint64_t file = m_nextFile++;
    m_bytes[file];
    m_sizes[file] = {};
    m_changed[file] = ++m_clock;
    return file;
}

void PowerCutFileSystem::apply(const Change& c, std::map<std::string, std::uint64_t>& names) {
    // `to` is set before `from` is dropped, and `from` is dropped only while it still names this
    // file, so a state that kept a later change but dropped an earlier one leaves other files'
    // names alone.
    if (!c.to.empty())
        names[c.to] = c.file;
    if (!c.from.empty() && c.from != c.to)
        if (const auto it = names.find(c.from); it != names.end() && it->second == c.file)
            names.erase(it);
}

void PowerCutFileSystem::change(Change c, const std::string& line) {
    // Each change waits on the folders of both its names, so a rename between two folders reaches
    // the disk only after both are synced.
    for (const std::string* path : {&c.from, &c.to})
        if (!path->empty())
            c.unsynced.insert(folderOf(*path));
    apply(c, m_names);
    m_changed[c.file] = ++m_clock;
    m_pending.push_back(std::move(c));
    keepMoment(line);
}

// Moment n is the state right after the n-th record line, so moments() stays one above the
// record's size.
void PowerCutFileSystem::keepMoment(const std::string& line) {
    m_record.push_back(line);
    m_moments.push_back(Moment{m_onDisk, m_pending, m_sizes});
}

void PowerCutFileSystem::append(std::uint64_t file, std::string_view bytes) {
    m_bytes[file].append(bytes);
    m_sizes[file].written += bytes.size();
    m_changed[file] = ++m_clock;
}

void PowerCutFileSystem::syncFile(std::uint64_t file) {
    m_sizes[file].synced = m_sizes[file].written;
}

std::unique_ptr<OutputFile> PowerCutFileSystem::createTemporary(const std::string& target,
                                                                std::string& tempPath) {
    tempPath = uniqueBeside(target, ".tmp");
    const std::uint64_t file = newFile();
    // A create has no `from`; until its folder is synced a cut may drop the new name.
    change({{}, tempPath, file, {}}, "create " + tempPath);
    return std::make_unique<PowerCutOutputFile>(*this, file, tempPath);
}

std::unique_ptr<OutputFile> PowerCutFileSystem::createNew(const std::string& path) {
    if (m_names.count(path))
        return nullptr;
    const std::uint64_t file = newFile();
    change({{}, path, file, {}}, "create " + path);
    return std::make_unique<PowerCutOutputFile>(*this, file, path);
}

bool PowerCutFileSystem::linkBeside(const std::string& path, std::string& linkPath) {
    const auto it = m_names.find(path);
    // Fails when links are turned off or the path is unknown, leaving linkPath unset.
    if (m_linksImpossible || it == m_names.end())
        return false;
    linkPath = uniqueBeside(path, ".bak");
    change({{}, linkPath, it->second, {}}, "link " + path + " " + linkPath);
    return true;
}

bool PowerCutFileSystem::rename(const std::string& from, const std::string& to) {
    const auto it = m_names.find(from);
    if (it == m_names.end())
        return false;
    // Two names of one file: rename does nothing, both stay.
    if (const auto target = m_names.find(to);
        target != m_names.end() && target->second == it->second)
        return true;
    // The change names the file number, not its bytes, so the renamed file keeps its inode, while
    // change() gives it a new change time.
    change({from, to, it->second, {}}, "rename " + from + " " + to);
    return true;
}

bool PowerCutFileSystem::remove(const std::string& path) {
    const auto it = m_names.find(path);
    if (it == m_names.end())
        return false;
    change({path, {}, it->second, {}}, "remove " + path);
    return true;
}

bool PowerCutFileSystem::syncFolder(const std::string& folder) {
    std::vector<Change> waiting;
    for (Change& c : m_pending) {
        // A change reaches m_onDisk once every folder it waits on is synced; the others keep their
        // order.
        c.unsynced.erase(folder);
        if (c.unsynced.empty())
            apply(c, m_onDisk);
        else
            waiting.push_back(std::move(c));
    }
    m_pending = std::move(waiting);
    keepMoment("sync folder " + folder);
    return true;
}

std::vector<std::string> PowerCutFileSystem::folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& [path, file] : m_names)
        if (folderOf(path) == folder)
            names.push_back(fileNameOf(path));
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<FileStamp> PowerCutFileSystem::stamp(const std::string& path) {
    const auto it = m_names.find(path);
    if (it == m_names.end())
        return std::nullopt;
    FileStamp s;
    s.regular = true;
    // The device is fixed; the inode is the file number and the change time the clock tick of the
    // file's last change or append.
    s.device = 1;
    s.inode = it->second;
    s.size = m_bytes.at(it->second).size();
    s.changedNs = m_changed[it->second];
    return s;
}

LockResult PowerCutFileSystem::tryLock(const std::string& lockPath, std::unique_ptr<FileLock>& lock,
                                       std::string& holder) {
    lock.reset();
    holder.clear();
    // A second tryLock of a held path is Busy, and the holder text always names this file system's
    // own pid.
    if (!m_locks.insert(lockPath).second) {
        holder = "powercut\n" + std::to_string(m_pid) + "\n";
        return LockResult::Busy;
    }
    lock = std::make_unique<PowerCutLock>(*this, lockPath);
    return LockResult::Taken;
}

} // namespace katalox
