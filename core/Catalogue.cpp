/*
 * Keeps the open library's works as one sorted packed collection, with a current position, a
 * new-work flag and a call-number index built lazily. Replacing the works as a whole (new,
 * release, adopt, merge) drops the index and sets the position to -1. The navigation methods move
 * the position and unpack that entry into a WorkRecord. storeWork and deleteCurrentWork change the
 * collection and keep an existing index in step through removeEntry and the inserted notice. Most
 * operations answer NoLibrary when no collection exists.
 */
#include "core/Catalogue.h"

namespace katalox {

void Catalogue::resetWorks(std::unique_ptr<PackedCollection> works) {
    // The index refers to the old collection, so it goes first; the next look-up rebuilds it.
    m_index.reset();
    m_works = std::move(works);
    m_position = -1;
}

void Catalogue::newCatalogue() {
    resetWorks(std::make_unique<PackedCollection>());
}

void Catalogue::releaseCatalogue() {
    resetWorks(nullptr);
}

void Catalogue::adopt(std::unique_ptr<PackedCollection> works) {
    resetWorks(std::move(works));
}

void Catalogue::mergeWorks(std::shared_ptr<const char[]> bytes,
                           std::vector<std::string_view> works) {
    if (!m_works)
        m_works = std::make_unique<PackedCollection>();
    m_index.reset();
    m_works->mergeSorted(std::move(bytes), std::move(works));
    m_position = -1;
}

const SignaturIndex& Catalogue::index() const {
    // The keys the reading of the file noted are handed over, not copied:
    // from here on the index keeps them.
    if (!m_index)
        m_index = std::make_unique<SignaturIndex>(*m_works, m_works->takeSignaturKeys());
    return *m_index;
}

void Catalogue::removeEntry(int index) {
    // The index is told while the entry is still in the collection.
    if (m_index)
        m_index->removing(*m_works, index);
    m_works->removeAt(index);
}

Catalogue::Position Catalogue::cataloguePosition() const {
    // Without a library the position reads 0, not -1.
    if (!m_works)
        return {0, 0};
    return {m_position, m_works->count()};
}

// Loads the entry at index; an empty entry (only from a damaged file) is status 3.
Status Catalogue::loadAt(int index, WorkRecord& record) {
    const std::string_view entry = m_works->at(index);
    if (entry.empty())
        return Status::LibraryEmpty;
    unpackWork(entry, record);
    return Status::Ok;
}

Status Catalogue::nextWork(WorkRecord& record) {
    if (!m_works)
        return Status::NoLibrary;
    m_newWork = false;
    if (m_works->empty())
        return Status::LibraryEmpty;
    // From position -1 the next work is the first; at the last one (position 2 of 3) the position
    // stays and EndOfLibrary is returned.
    if (m_position >= m_works->count() - 1)
        return Status::EndOfLibrary;
    ++m_position;
    return loadAt(m_position, record);
}

Status Catalogue::previousWork(WorkRecord& record) {
    if (!m_works)
        return Status::NoLibrary;
    m_newWork = false;
    if (m_works->empty())
        return Status::LibraryEmpty;
    if (m_position <= 0)
        return Status::StartOfLibrary;
    --m_position;
    return loadAt(m_position, record);
}

Status Catalogue::firstWork(WorkRecord& record) {
    if (!m_works)
        return Status::NoLibrary;
    m_newWork = false;
    if (m_works->empty())
        return Status::LibraryEmpty;
    m_position = 0;
    return loadAt(m_position, record);
}

Status Catalogue::lastWork(WorkRecord& record) {
    if (!m_works)
        return Status::NoLibrary;
    m_newWork = false;
    if (m_works->empty())
        return Status::LibraryEmpty;
    m_position = m_works->count() - 1;
    return loadAt(m_position, record);
}

Status Catalogue::gotoWork(WorkRecord& record, int p) {
    if (!m_works)
        return Status::NoLibrary;
    m_newWork = false;
    const int n = m_works->count();
    // p counts from 1: with 5 works, p = 5 loads index 4 and returns EndOfLibrary, which wins over
    // StartOfLibrary when there is only one work; an empty entry leaves the position unchanged.
    if (n == 0 || p < 1 || p > n)
        return Status::LibraryEmpty;
    if (m_works->at(p - 1).empty())
        return Status::LibraryEmpty;
    unpackWork(m_works->at(p - 1), record);
    m_position = p - 1;
    if (p == n)
        return Status::EndOfLibrary;
    if (p == 1)
        return Status::StartOfLibrary;
    return Status::Ok;
}

Status Catalogue::storeWork(const WorkRecord& record) {
    if (!m_works)
        return Status::NoLibrary;
    // The limit is checked before the current entry is removed, so replacing a work in a full
    // catalogue is refused too.
    if (m_works->count() >= kMaxWorks) {
        m_newWork = false;
        return Status::WorksFull;
    }
    const std::string packed = packWork(record);
    // Editing an existing work replaces it: the old entry is removed and the new packed string
    // inserted at its sorted place, which becomes the position.
    if (!m_newWork && m_position != -1)
        removeEntry(m_position);
    const auto stored = m_works->insert(packed);
    if (stored.inserted && m_index)
        m_index->inserted(*m_works, stored.index);
    m_position = stored.index;
    m_newWork = false;
    return Status::Ok;
}

Status Catalogue::deleteCurrentWork(WorkRecord& record) {
    if (!m_works)
        return Status::NoLibrary;
    m_newWork = false;
    if (m_works->empty() || m_position < 0)
        return Status::LibraryEmpty;
    removeEntry(m_position);
    // Removing the last entry moves the position back one: with 3 works at position 2 it becomes
    // 1; deleting the only work gives -1 and clears the record.
    if (m_position == m_works->count())
        --m_position;
    if (m_works->empty())
        record.clear();
    else
        unpackWork(m_works->at(m_position), record);
    return Status::Ok;
}

Status Catalogue::findWorkBySignatur(std::string_view key, WorkRecord& record) {
    // The key ends at its first zero byte; an empty key returns Ok and leaves record and position
    // untouched, even without a library.
    key = key.substr(0, key.find('\0'));
    if (key.empty())
        return Status::Ok;
    if (!m_works)
        return Status::NoLibrary;
    const int index = this->index().firstWithSignatur(*m_works, key);
    if (index < 0)
        return Status::SignaturNotFound;
    unpackWork(m_works->at(index), record);
    m_newWork = false;
    m_position = index;
    return Status::Ok;
}

std::vector<int> Catalogue::worksWithSignatur(std::string_view key) const {
    if (!m_works)
        return {};
    return index().allWithSignatur(*m_works, key);
}

bool Catalogue::anyWorkOnShelf(std::string_view code) const {
    code = code.substr(0, code.find('\0'));
    if (!m_works)
        return false;
    return index().anyOnShelf(code);
}

void Catalogue::readWorkAt(int index, WorkRecord& record) const {
    unpackWork(m_works->at(index), record);
}

} // namespace katalox
