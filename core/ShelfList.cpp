/*
 * Keeps the shelves as packed texts of name, code and last number joined by field separators,
 * inside a PackedCollection. Each lookup unpacks entries into a fixed-width ShelfRecord and scans
 * them one by one, so the sorted order decides only where inserts land. Changing a shelf's name or
 * number removes its entry and inserts a repacked one. The shelf then moves to its new sorted
 * place, and any index taken earlier may no longer point at it.
 */
#include "core/ShelfList.h"

#include "core/FixedText.h"
#include "core/TextCompare.h"
#include "core/WorkRecord.h"

#include <cstdlib>
#include <cstring>

namespace katalox {
namespace {

// A piece's text ends at a terminator inside it, as it would in a C string.
void copyPiece(char* dst, std::size_t width, std::string_view piece) {
    // For a piece "Ab\0cd" only "Ab" is stored, while a piece without a terminator is stored
    // whole.
    setFixedText(dst, width, piece.substr(0, piece.find('\0')));
}
template <std::size_t N> void copyPiece(char (&dst)[N], std::string_view piece) {
    copyPiece(dst, N, piece);
}

int parseNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        // Reading stops once the value passes 9999999, which keeps the result inside an int:
        // "123456789" gives 12345678.
        if (value > 9999999)
            break;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

void ShelfRecord::clear() {
    // Zeroing the whole record leaves every fixed field empty and filled with zero bytes.
    std::memset(this, 0, sizeof(*this));
}

std::string packShelf(const ShelfRecord& r) {
    std::string out(fixedText(r.Name));
    out.push_back(kFieldSeparator);
    out.append(fixedText(r.Kurzbezeichnung));
    out.push_back(kFieldSeparator);
    out.append(fixedText(r.LetzteNummer));
    return out;
}

void unpackShelf(std::string_view packed, ShelfRecord& r) {
    r.clear();
    char* fields[] = {r.Name, r.Kurzbezeichnung, r.LetzteNummer};
    std::size_t start = 0;
    for (std::size_t k = 0; k < kShelfFieldCount; ++k) {
        // Extra pieces after the third are ignored, and fields for missing pieces keep the zeros
        // clear wrote.
        std::size_t end = packed.find(kFieldSeparator, start);
        if (end == std::string_view::npos)
            end = packed.size();
        copyPiece(fields[k], kShelfFieldWidths[k], packed.substr(start, end - start));
        if (end == packed.size())
            break;
        start = end + 1;
    }
}

ShelfRecord makeShelf(std::string_view name, std::string_view code, std::string_view number) {
    ShelfRecord r;
    r.clear();
    copyPiece(r.Name, name);
    copyPiece(r.Kurzbezeichnung, code);
    copyPiece(r.LetzteNummer, number);
    return r;
}

bool ShelfList::newShelfList() {
    m_shelves = std::make_unique<PackedCollection>();
    return true;
}

bool ShelfList::releaseShelfList() {
    m_shelves.reset();
    return true;
}

void ShelfList::adopt(std::unique_ptr<PackedCollection> shelves) {
    m_shelves = std::move(shelves);
}

int ShelfList::shelfCount() const {
    return m_shelves ? m_shelves->count() : 0;
}

Status ShelfList::insertShelf(const ShelfRecord& shelf) {
    if (!m_shelves)
        return Status::ShelfError;
    // The full check comes before inserting. insert discards a packed text equal to an existing
    // entry, and Ok is returned even then.
    if (m_shelves->count() >= kMaxShelves)
        return Status::ShelvesFull;
    m_shelves->insert(packShelf(shelf));
    return Status::Ok;
}

Status ShelfList::removeShelf(std::string_view name) {
    if (!m_shelves)
        return Status::ShelfError;
    const int index = findShelfIndex(name);
    if (index >= 0)
        m_shelves->removeAt(index);
    // A name not in the list is not an error: Ok is returned either way.
    return Status::Ok;
}

void ShelfList::renameShelf(std::string_view newName, std::string_view oldName) {
    const int index = findShelfIndex(oldName);
    if (index < 0)
        return;
    ShelfRecord r;
    unpackShelf(m_shelves->at(index), r);
    copyPiece(r.Name, newName);
    // Removing and inserting again places the renamed shelf where its new packed text sorts.
    m_shelves->removeAt(index);
    m_shelves->insert(packShelf(r));
}

int ShelfList::findShelfIndex(std::string_view name) const {
    if (!m_shelves)
        return -1;
    // Names are cut at a terminator, so a whole fixed array can be passed as the name.
    name = name.substr(0, name.find('\0'));
    ShelfRecord r;
    for (int i = 0; i < m_shelves->count(); ++i) {
        unpackShelf(m_shelves->at(i), r);
        if (compareTextNoCase(fixedText(r.Name), name) == 0)
            return i;
    }
    return -1;
}

bool ShelfList::shelfExists(std::string_view name, std::string_view code) const {
    if (!m_shelves)
        return false;
    name = name.substr(0, name.find('\0'));
    code = code.substr(0, code.find('\0'));
    ShelfRecord r;
    for (const std::string_view entry : *m_shelves) {
        unpackShelf(entry, r);
        // A shelf counts as existing when either its name or its code matches, so the check
        // catches a duplicate of either kind.
        if (compareTextNoCase(fixedText(r.Name), name) == 0 ||
            compareTextNoCase(fixedText(r.Kurzbezeichnung), code) == 0)
            return true;
    }
    return false;
}

bool ShelfList::shelfNameExists(std::string_view name) const {
    return findShelfIndex(name) >= 0;
}

std::string ShelfList::shelfNameForCode(std::string_view code) const {
    code = code.substr(0, code.find('\0'));
    if (m_shelves) {
        ShelfRecord r;
        for (const std::string_view entry : *m_shelves) {
            unpackShelf(entry, r);
            // Codes are compared exactly here, unlike the case-blind name comparisons elsewhere in
            // this file.
            if (fixedText(r.Kurzbezeichnung) == code)
                return std::string(fixedText(r.Name));
        }
    }
    return "hallo";
}

ShelfList::ShelfCode ShelfList::takeShelfCode(std::string_view name) const {
    ShelfCode result;
    const int index = findShelfIndex(name);
    if (index < 0)
        return result;
    const std::string_view entry = m_shelves->at(index);
    // An empty entry yields the code " " and leaves valid false.
    if (entry.empty()) {
        result.code.assign(1, ' ');
        return result;
    }
    ShelfRecord r;
    unpackShelf(entry, r);
    result.code = std::string(fixedText(r.Kurzbezeichnung));
    // The last number is parsed with parseNumber, so "  42" gives 42 and text without digits gives
    // 0.
    result.number = parseNumber(fixedText(r.LetzteNummer));
    result.valid = true;
    return result;
}

Status ShelfList::setShelfNumber(int number, std::string_view name) {
    const int index = findShelfIndex(name);
    // Empty entries are refused before unpacking, as are unknown names.
    if (index < 0 || m_shelves->at(index).empty())
        return Status::ShelfError;
    ShelfRecord r;
    unpackShelf(m_shelves->at(index), r);
    copyPiece(r.LetzteNummer, std::to_string(number));
    m_shelves->removeAt(index);
    m_shelves->insert(packShelf(r));
    return Status::Ok;
}

void ShelfList::fillShelfNames(SortedTextCollection& target) const {
    // target is emptied first, so afterwards it holds only what the shelves add.
    target.removeAll();
    if (!m_shelves)
        return;
    ShelfRecord r;
    for (const std::string_view entry : *m_shelves) {
        unpackShelf(entry, r);
        target.insert(std::string(fixedText(r.Name)));
    }
}

} // namespace katalox
