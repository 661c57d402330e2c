#include "core/SignaturIndex.h"

#include "core/WorkRecord.h"

namespace katalox {
namespace {

std::string folded(std::string_view text) {
    std::string key(text);
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    return key;
}

// Where the entry stands: by bisection, or by a walk when the collection is
// not in order (only from a collection put together by hand).
int positionOf(const PackedCollection& works, std::string_view entry) {
    const int index = works.indexOf(entry);
    if (index >= 0 && works.at(index).data() == entry.data())
        return index;
    return works.firstThat([&entry](std::string_view e) { return e.data() == entry.data(); });
}

} // namespace

SignaturIndex::SignaturIndex(const PackedCollection& works) {
    m_bySignatur.reserve(static_cast<std::size_t>(works.count()));
    for (const std::string_view entry : works)
        add(entry);
}

void SignaturIndex::add(std::string_view entry) {
    const std::string_view signatur = signaturOfPacked(entry);
    m_bySignatur.emplace(folded(signatur), entry);
    ++m_worksPerCode[folded(signatur.substr(0, 2))];
}

void SignaturIndex::remove(std::string_view entry) {
    const std::string_view signatur = signaturOfPacked(entry);
    auto [it, end] = m_bySignatur.equal_range(folded(signatur));
    for (; it != end; ++it)
        if (it->second.data() == entry.data()) {
            m_bySignatur.erase(it);
            break;
        }
    const auto code = m_worksPerCode.find(folded(signatur.substr(0, 2)));
    if (code != m_worksPerCode.end() && --code->second == 0)
        m_worksPerCode.erase(code);
}

int SignaturIndex::firstWithSignatur(const PackedCollection& works, std::string_view key) const {
    int first = -1;
    auto [it, end] = m_bySignatur.equal_range(folded(key));
    for (; it != end; ++it) {
        const int position = positionOf(works, it->second);
        if (position >= 0 && (first < 0 || position < first))
            first = position;
    }
    return first;
}

bool SignaturIndex::anyOnShelf(std::string_view code) const {
    return m_worksPerCode.count(folded(code)) != 0;
}

} // namespace katalox
