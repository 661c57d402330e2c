#pragma once

#include "core/PackedCollection.h"
#include "core/SignaturIndex.h"
#include "core/Status.h"
#include "core/WorkRecord.h"

#include <memory>
#include <string_view>
#include <vector>

namespace katalox {

// The works of the open library: at most one sorted collection of packed work
// strings, with the current position and the new-work flag.
class Catalogue {
public:
    static constexpr int kMaxWorks = SortedTextCollection::kMaxUsedEntries;

    void newCatalogue();
    void releaseCatalogue();
    // Takes a collection read from a works file (or none); position -1.
    void adopt(std::unique_ptr<PackedCollection> works);
    // Adds packed works that lie in `bytes`, in ascending order, none equal
    // to a work of the catalogue (see PackedCollection::mergeSorted); a
    // catalogue that does not exist is made first. Position -1.
    void mergeWorks(std::shared_ptr<const char[]> bytes, std::vector<std::string_view> works);

    bool exists() const { return m_works != nullptr; }
    const PackedCollection* collection() const { return m_works.get(); }

    struct Position {
        int position; // -1 when there is no current work
        int count;
    };
    Position cataloguePosition() const;

    Status nextWork(WorkRecord& record);
    Status previousWork(WorkRecord& record);
    Status firstWork(WorkRecord& record);
    Status lastWork(WorkRecord& record);
    // p counts from 1.
    Status gotoWork(WorkRecord& record, int p);
    void markNewWork() { m_newWork = true; }
    bool newWorkFlag() const { return m_newWork; }
    Status storeWork(const WorkRecord& record);
    Status deleteCurrentWork(WorkRecord& record);
    Status findWorkBySignatur(std::string_view key, WorkRecord& record);
    // The positions of the works whose Signatur equals the key, ascending.
    std::vector<int> worksWithSignatur(std::string_view key) const;
    bool anyWorkOnShelf(std::string_view code) const;
    void readWorkAt(int index, WorkRecord& record) const;

private:
    Status loadAt(int index, WorkRecord& record);
    // The call-number index, made at the first look-up after the works were
    // replaced as a whole, then kept up to date by every store and delete.
    const SignaturIndex& index() const;
    void removeEntry(int index);
    void resetWorks(std::unique_ptr<PackedCollection> works);

    std::unique_ptr<PackedCollection> m_works;
    int m_position = -1;
    bool m_newWork = false;
    mutable std::unique_ptr<SignaturIndex> m_index;
};

} // namespace katalox
