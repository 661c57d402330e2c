#include "core/ShelfList.h"

#include "core/TextCompare.h"
#include "core/WorkRecord.h"

#include <cstdlib>
#include <cstring>

namespace katalox {
namespace {

void copyPiece(char* dst, std::size_t width, std::string_view piece) {
    piece = piece.substr(0, piece.find('\0'));
    const std::size_t n = piece.size() < width - 1 ? piece.size() : width - 1;
    std::memcpy(dst, piece.data(), n);
    std::memset(dst + n, 0, width - n);
}

std::string_view text(const char* field, std::size_t width) {
    const void* z = std::memchr(field, 0, width);
    return {field, z ? static_cast<std::size_t>(static_cast<const char*>(z) - field) : width};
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
        if (value > 9999999)
            break;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

void ShelfRecord::clear() {
    std::memset(this, 0, sizeof(*this));
}

std::string packShelf(const ShelfRecord& r) {
    std::string out(text(r.Name, sizeof r.Name));
    out.push_back(kFieldSeparator);
    out.append(text(r.Kurzbezeichnung, sizeof r.Kurzbezeichnung));
    out.push_back(kFieldSeparator);
    out.append(text(r.LetzteNummer, sizeof r.LetzteNummer));
    return out;
}

void unpackShelf(std::string_view packed, ShelfRecord& r) {
    r.clear();
    char* fields[] = {r.Name, r.Kurzbezeichnung, r.LetzteNummer};
    const std::size_t widths[] = {sizeof r.Name, sizeof r.Kurzbezeichnung, sizeof r.LetzteNummer};
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        std::size_t end = packed.find(kFieldSeparator, start);
        if (end == std::string_view::npos)
            end = packed.size();
        copyPiece(fields[k], widths[k], packed.substr(start, end - start));
        if (end == packed.size())
            break;
        start = end + 1;
    }
}

ShelfRecord makeShelf(std::string_view name, std::string_view code, std::string_view number) {
    ShelfRecord r;
    r.clear();
    copyPiece(r.Name, sizeof r.Name, name);
    copyPiece(r.Kurzbezeichnung, sizeof r.Kurzbezeichnung, code);
    copyPiece(r.LetzteNummer, sizeof r.LetzteNummer, number);
    return r;
}

bool ShelfList::newShelfList() {
    m_shelves = std::make_unique<SortedTextCollection>();
    return true;
}

bool ShelfList::releaseShelfList() {
    m_shelves.reset();
    return true;
}

void ShelfList::adopt(std::unique_ptr<SortedTextCollection> shelves) {
    m_shelves = std::move(shelves);
}

int ShelfList::shelfCount() const {
    return m_shelves ? m_shelves->count() : 0;
}

Status ShelfList::insertShelf(const ShelfRecord& shelf) {
    if (!m_shelves)
        return Status::ShelfError;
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
    return Status::Ok;
}

void ShelfList::renameShelf(std::string_view newName, std::string_view oldName) {
    const int index = findShelfIndex(oldName);
    if (index < 0)
        return;
    ShelfRecord r;
    unpackShelf(m_shelves->at(index), r);
    copyPiece(r.Name, sizeof r.Name, newName);
    m_shelves->removeAt(index);
    m_shelves->insert(packShelf(r));
}

int ShelfList::findShelfIndex(std::string_view name) const {
    if (!m_shelves)
        return -1;
    name = name.substr(0, name.find('\0'));
    ShelfRecord r;
    for (int i = 0; i < m_shelves->count(); ++i) {
        unpackShelf(m_shelves->at(i), r);
        if (compareTextNoCase(text(r.Name, sizeof r.Name), name) == 0)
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
    for (const std::string& entry : *m_shelves) {
        unpackShelf(entry, r);
        if (compareTextNoCase(text(r.Name, sizeof r.Name), name) == 0 ||
            compareTextNoCase(text(r.Kurzbezeichnung, sizeof r.Kurzbezeichnung), code) == 0)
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
        for (const std::string& entry : *m_shelves) {
            unpackShelf(entry, r);
            if (text(r.Kurzbezeichnung, sizeof r.Kurzbezeichnung) == code)
                return std::string(text(r.Name, sizeof r.Name));
        }
    }
    return "hallo";
}

ShelfList::ShelfCode ShelfList::takeShelfCode(std::string_view name) const {
    ShelfCode result;
    const int index = findShelfIndex(name);
    if (index < 0)
        return result;
    const std::string& entry = m_shelves->at(index);
    if (entry.empty()) {
        result.code.assign(1, ' ');
        return result;
    }
    ShelfRecord r;
    unpackShelf(entry, r);
    result.code = std::string(text(r.Kurzbezeichnung, sizeof r.Kurzbezeichnung));
    result.number = parseNumber(text(r.LetzteNummer, sizeof r.LetzteNummer));
    result.valid = true;
    return result;
}

Status ShelfList::setShelfNumber(int number, std::string_view name) {
    const int index = findShelfIndex(name);
    if (index < 0 || m_shelves->at(index).empty())
        return Status::ShelfError;
    ShelfRecord r;
    unpackShelf(m_shelves->at(index), r);
    copyPiece(r.LetzteNummer, sizeof r.LetzteNummer, std::to_string(number));
    m_shelves->removeAt(index);
    m_shelves->insert(packShelf(r));
    return Status::Ok;
}

void ShelfList::fillShelfNames(SortedTextCollection& target) const {
    target.removeAll();
    if (!m_shelves)
        return;
    ShelfRecord r;
    for (const std::string& entry : *m_shelves) {
        unpackShelf(entry, r);
        target.insert(std::string(text(r.Name, sizeof r.Name)));
    }
}

} // namespace katalox
