#include "tools/kxtool/CsvTable.h"

#include "tools/kxtool/Windows1252Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kxtool {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

bool CsvTable::Record::blank() const {
    return !textPastLimit &&
           std::all_of(fields.begin(), fields.end(), [](const Field& f) { return f.text.empty(); });
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        bytes.remove_prefix(kByteOrderMark.size());
    return bytes;
}

void TextSniffer::add(std::string_view piece) {
    if (m_start.size() < 2)
        m_start.append(piece.substr(0, 2 - m_start.size()));
    // The delimiter: the bytes of a byte-order mark are none of those counted.
    for (std::size_t i = 0; !m_firstLineEnded && i < piece.size(); ++i) {
        const char c = piece[i];
        if (c == '"')
            m_quoted = !m_quoted; // a doubled quote toggles twice
        else if (!m_quoted && (c == '\r' || c == '\n'))
            m_firstLineEnded = true;
        else if (!m_quoted && c == ',')
            ++m_commas;
        else if (!m_quoted && c == ';')
            ++m_semicolons;
    }
    // A byte-order mark is valid UTF-8 itself. A character that the piece
    // cuts is completed from the next one.
    char32_t c = 0;
    while (m_utf8 && !m_carry.empty() && !piece.empty()) {
        m_carry.push_back(piece.front());
        piece.remove_prefix(1);
        if (decodeUtf8(m_carry, 0, c) == m_carry.size())
            m_carry.clear();
        else if (m_carry.size() == 4)
            m_utf8 = false;
    }
    for (std::size_t i = 0; m_utf8 && i < piece.size();) {
        // Eight ASCII bytes at a time.
        std::uint64_t eight = 0;
        if (piece.size() - i >= sizeof eight) {
            std::memcpy(&eight, piece.data() + i, sizeof eight);
            if ((eight & 0x8080808080808080u) == 0) {
                i += sizeof eight;
                continue;
            }
        }
        const std::size_t length = decodeUtf8(piece, i, c);
        if (length == 0 && piece.size() - i < 4) {
            m_carry = piece.substr(i);
            break;
        }
        m_utf8 = length != 0;
        i += length;
    }
}

void TextSniffer::finish() {
    if (!m_carry.empty())
        m_utf8 = false; // the text ends inside a character
    m_carry.clear();
}

TextEncoding detectEncoding(std::string_view bytes) {
    TextSniffer sniffer;
    sniffer.add(bytes);
    sniffer.finish();
    return sniffer.encoding();
}

char detectDelimiter(std::string_view text) {
    TextSniffer sniffer;
    sniffer.add(text);
    return sniffer.delimiter();
}

std::size_t TextPieces::read(char* into, std::size_t most) {
    const std::size_t n = std::min({most, m_piece, m_text.size() - m_at});
    if (n > 0)
        std::memcpy(into, m_text.data() + m_at, n);
    m_at += n;
    return n;
}

CsvReader::CsvReader(std::string_view text, char delimiter, ProblemSink problem)
    : m_text(withoutByteOrderMark(text)), m_delimiter(delimiter), m_problem(std::move(problem)) {}

CsvReader::CsvReader(CsvSource& source, char delimiter, ProblemSink problem)
    : m_delimiter(delimiter), m_problem(std::move(problem)), m_source(&source), m_ended(false) {
    while (!m_ended && m_text.size() < kByteOrderMark.size())
        readPiece();
    m_at = m_text.size() - withoutByteOrderMark(m_text).size();
}

std::size_t CsvReader::unread() const {
    const std::size_t read = m_dropped + m_at;
    if (!m_source)
        return m_text.size() - m_at;
    return m_source->size() > read ? m_source->size() - read : 0;
}

void CsvReader::readPiece() {
    m_buffer.erase(0, m_at);
    m_dropped += m_at;
    m_at = 0;
    const std::size_t kept = m_buffer.size();
    m_buffer.resize(kept + kPiece);
    const std::size_t got = m_source->read(m_buffer.data() + kept, kPiece);
    m_buffer.resize(kept + got);
    m_ended = got == 0;
    m_text = m_buffer;
}

std::size_t CsvReader::lineBreak(std::size_t at) {
    if (atEnd(at))
        return 0;
    if (m_text[at] == '\r')
        return (!atEnd(at + 1) && m_text[at + 1] == '\n') ? 2 : 1;
    return m_text[at] == '\n' ? 1 : 0;
}

bool CsvReader::next(CsvTable::Record& record, std::size_t mostFields) {
    for (;;) {
        const std::size_t start = m_at;
        const int line = m_line;
        m_cutShort = false;
        m_held.clear();
        const bool read = readRecord(record, mostFields);
        if (!m_cutShort) {
            for (const Problem& p : m_held)
                m_problem(p.line, p.reason);
            return read;
        }
        // Read again with the next piece: the record goes on there.
        m_at = start;
        m_line = line;
        readPiece();
    }
}

bool CsvReader::readRecord(CsvTable::Record& record, std::size_t mostFields) {
    if (atEnd(m_at))
        return false;
    record.line = m_lastLine = m_line;
    record.fieldCount = 0;
    record.textPastLimit = false;
    std::size_t kept = 0;
    if (const std::size_t br = lineBreak(m_at)) {
        // An empty line: a record without fields.
        m_at += br;
        ++m_line;
        record.fields.clear();
        return true;
    }
    for (;;) {
        if (kept < mostFields) {
            // The fields of earlier records are written over: their texts keep their room.
            if (kept == record.fields.size())
                record.fields.emplace_back();
            CsvTable::Field& field = record.fields[kept++];
            field.line = m_line;
            field.text.clear();
            readField(&field.text);
        } else {
            record.textPastLimit |= readField(nullptr);
        }
        ++record.fieldCount;
        if (!atEnd(m_at) && m_text[m_at] == m_delimiter) {
            ++m_at;
            continue;
        }
        if (const std::size_t br = lineBreak(m_at)) {
            m_at += br;
            ++m_line;
        }
        break;
    }
    record.fields.resize(kept);
    return true;
}

bool CsvReader::readField(std::string* text) {
    const std::string_view t = m_text;
    const std::size_t n = t.size();
    const auto take = [text](std::string_view part) {
        if (text)
            text->append(part);
        return !part.empty();
    };
    bool any = false;
    if (!atEnd(m_at) && t[m_at] == '"') {
        const int opened = m_line;
        ++m_at;
        bool closed = false;
        while (!atEnd(m_at)) {
            const char c = t[m_at];
            if (c == '"') {
                if (!atEnd(m_at + 1) && t[m_at + 1] == '"') {
                    any |= take(t.substr(m_at, 1));
                    m_at += 2;
                    continue;
                }
                ++m_at;
                closed = true;
                break;
            }
            if (const std::size_t br = lineBreak(m_at)) {
                any |= take(t.substr(m_at, br));
                m_at += br;
                ++m_line;
                continue;
            }
            // Plain bytes up to the next quote or line break in one go.
            std::size_t end = m_at;
            while (end < n && t[end] != '"' && t[end] != '\r' && t[end] != '\n')
                ++end;
            any |= take(t.substr(m_at, end - m_at));
            m_at = end;
        }
        // Problems are told once the record is read whole.
        if (!closed) {
            m_held.push_back({opened, "the quote opened here is never closed"});
        } else if (!atEnd(m_at) && t[m_at] != m_delimiter && !lineBreak(m_at)) {
            m_held.push_back({m_line, "text after a closing quote"});
            const std::size_t from = m_at;
            while (!atEnd(m_at) && t[m_at] != m_delimiter && !lineBreak(m_at))
                ++m_at;
            any |= take(t.substr(from, m_at - from));
        }
        return any;
    }
    std::size_t end = m_at;
    while (end < n && t[end] != m_delimiter && t[end] != '\r' && t[end] != '\n')
        ++end;
    any = take(t.substr(m_at, end - m_at));
    m_at = end;
    return any;
}

CsvTable CsvTable::read(std::string_view text, char delimiter) {
    CsvTable table;
    CsvReader reader(text, delimiter, [&table](int line, const char* reason) {
        table.problems.push_back({line, reason});
    });
    Record record;
    while (reader.next(record, static_cast<std::size_t>(-1)))
        table.records.push_back(record);
    return table;
}

} // namespace kxtool
