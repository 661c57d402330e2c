/*
 * Reads CSV text record by record. TextSniffer looks at a text as it arrives: it keeps its first
 * two bytes, counts commas and semicolons outside quotes on the first line, and checks whether all
 * of it is valid UTF-8. CsvReader splits a text into records of fields, working either on a whole
 * string or on a CsvSource read into a buffer of one piece plus the bytes kept from the piece
 * before. next() stores at most a given number of fields and only counts the rest. Unclosed quotes
 * and text after a closing quote are reported through the ProblemSink.
 */
#include "tools/kxtool/CsvTable.h"

#include "tools/kxtool/Windows1252Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kxtool {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

// A record whose fields past the limit had text is not blank, even when its stored fields are
// empty.
bool CsvTable::Record::blank() const {
    return !textPastLimit &&
           std::all_of(fields.begin(), fields.end(), [](const Field& f) { return f.text.empty(); });
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        bytes.remove_prefix(kByteOrderMark.size());
    return bytes;
}

// m_start gathers the first two bytes over any number of pieces, for the UTF-16 test.
void TextSniffer::add(std::string_view piece) {
    if (m_start.size() < 2)
        m_start.append(piece.substr(0, 2 - m_start.size()));
    // The delimiter: the bytes of a byte-order mark are none of those counted.
    for (std::size_t i = 0; !m_firstLineEnded && i < piece.size(); ++i) {
        const char c = piece[i];
        // In "a,b",c the comma inside quotes is not counted, and a line break inside quotes does
        // not end the first line.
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
    // The carried bytes grow one at a time until they decode as one character; four bytes that
    // still do not decode mean the text is not UTF-8.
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
        // The mask tests the top bit of all eight bytes at once, and all clear means eight ASCII
        // bytes; the byte order of the copy does not matter for this.
        if (piece.size() - i >= sizeof eight) {
            std::memcpy(&eight, piece.data() + i, sizeof eight);
            if ((eight & 0x8080808080808080u) == 0) {
                i += sizeof eight;
                continue;
            }
        }
        const std::size_t length = decodeUtf8(piece, i, c);
        // A failed decode within the piece's last three bytes may be a character cut by the piece:
        // its bytes are carried to the next add(), and finish() judges what is left.
        if (length == 0 && piece.size() - i < 4) {
            m_carry = piece.substr(i);
            break;
        }
        // A failed decode anywhere else ends the test: m_utf8 stays false for the rest of the
        // text.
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

// No finish(): only the encoding depends on the text's end.
char detectDelimiter(std::string_view text) {
    TextSniffer sniffer;
    sniffer.add(text);
    return sniffer.delimiter();
}

// Hands out at most m_piece bytes per call and 0 once the text is used up, so a string can be read
// like a source in pieces.
std::size_t TextPieces::read(char* into, std::size_t most) {
    const std::size_t n = std::min({most, m_piece, m_text.size() - m_at});
    if (n > 0)
        std::memcpy(into, m_text.data() + m_at, n);
    m_at += n;
    return n;
}

CsvReader::CsvReader(std::string_view text, char delimiter, ProblemSink problem)
    : m_text(text), m_delimiter(delimiter), m_problem(std::move(problem)) {
    skipByteOrderMark();
}

CsvReader::CsvReader(CsvSource& source, char delimiter, ProblemSink problem)
    : m_delimiter(delimiter), m_problem(std::move(problem)), m_source(&source),
      // A short text takes room for itself only. Besides a piece, the buffer
      // holds what is kept of the one before: at most the start of a line
      // break, a doubled quote or a byte-order mark.
      m_room(std::min(source.size(), kPiece) + kByteOrderMark.size() + 1) {
    m_buffer.reset(new char[m_room]); // not zero-filled: the reads fill it
    skipByteOrderMark();
}

// For a source, the bytes read so far are those dropped by earlier refills plus those passed in
// the buffer; if the source's size is not larger, 0.
std::size_t CsvReader::unread() const {
    if (!m_source)
        return m_text.size() - m_at;
    const std::size_t read = m_dropped + m_at;
    return m_source->size() > read ? m_source->size() - read : 0;
}

// Moves the unread tail to the buffer's start, then reads until more than `ahead` bytes are held
// or the source ends; true when the byte `ahead` past m_at is held.
bool CsvReader::readPiece(std::size_t ahead) {
    if (!m_source || m_ended)
        return false;
    // The bytes before m_at are in fields already or were passed over.
    const std::size_t kept = m_text.size() - m_at;
    if (kept > 0)
        std::memmove(m_buffer.get(), m_text.data() + m_at, kept);
    m_dropped += m_at;
    m_at = 0;
    std::size_t have = kept;
    while (have <= ahead) {
        const std::size_t got = m_source->read(m_buffer.get() + have, m_room - have);
        if (got == 0) {
            // A source that once returned 0 is not asked again.
            m_ended = true;
            break;
        }
        have += got;
    }
    m_text = {m_buffer.get(), have};
    return ahead < have;
}

// Asks for the mark's last byte, so a source is refilled before the comparison.
void CsvReader::skipByteOrderMark() {
    if (has(kByteOrderMark.size() - 1) &&
        m_text.substr(m_at, kByteOrderMark.size()) == kByteOrderMark)
        m_at += kByteOrderMark.size();
}

// The length of the line break at m_at: 2 for CR LF, 1 for a lone CR or LF, 0 for none.
std::size_t CsvReader::lineBreak() {
    if (!has(0))
        return 0;
    if (at() == '\r')
        return has(1) && at(1) == '\n' ? 2 : 1;
    return at() == '\n' ? 1 : 0;
}

bool CsvReader::next(CsvTable::Record& record, std::size_t mostFields) {
    if (!has(0))
        return false;
    // A record's line is where it starts; quoted line breaks advance m_line, so the next record
    // starts on its true line.
    record.line = m_lastLine = m_line;
    record.fieldCount = 0;
    record.textPastLimit = false;
    std::size_t kept = 0;
    if (const std::size_t br = lineBreak()) {
        // An empty line: a record without fields.
        m_at += br;
        ++m_line;
        record.fields.clear();
        return true;
    }
    for (;;) {
        // Fields past mostFields are read without being stored, and textPastLimit keeps whether
        // any of them had text, for blank().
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
        // A delimiter at the end of a line starts one more field, so "a," has two fields, the
        // second empty.
        if (has(0) && at() == m_delimiter) {
            ++m_at;
            continue;
        }
        if (const std::size_t br = lineBreak()) {
            m_at += br;
            ++m_line;
        }
        break;
    }
    // Drops stored fields left over from a longer earlier record.
    record.fields.resize(kept);
    return true;
}

// Stops at `stop`, at a line break or at the end of the bytes held; returns whether anything was
// taken.
bool CsvReader::takeUntil(char stop, std::string* text) {
    std::size_t end = m_at;
    while (end < m_text.size() && m_text[end] != stop && m_text[end] != '\r' && m_text[end] != '\n')
        ++end;
    const std::string_view part = m_text.substr(m_at, end - m_at);
    if (text)
        text->append(part);
    m_at = end;
    return !part.empty();
}

bool CsvReader::readField(std::string* text) {
    bool any = false;
    if (!has(0) || at() != '"') {
        // Plain bytes up to the delimiter or a line break, over as many pieces as they take.
        while (has(0)) {
            any |= takeUntil(m_delimiter, text);
            // Stopping at the end of the held bytes rather than at a delimiter means the field
            // goes on; has(0) brings in the next piece.
            if (m_at < m_text.size())
                break;
        }
        return any;
    }
    const auto take = [&any, text](std::string_view part) {
        if (text)
            text->append(part);
        any |= !part.empty();
    };
    // The line where the quote opened, for the unclosed-quote message.
    const int opened = m_line;
    ++m_at;
    bool closed = false;
    while (has(0)) {
        if (at() == '"') {
            // A doubled quote inside a quoted field stands for one quote.
            if (has(1) && at(1) == '"') {
                take("\"");
                m_at += 2;
                continue;
            }
            ++m_at;
            closed = true;
            break;
        }
        // Line breaks inside quotes are kept in the field as they are and counted for the line
        // numbers.
        if (const std::size_t br = lineBreak()) {
            take(m_text.substr(m_at, br));
            m_at += br;
            ++m_line;
            continue;
        }
        any |= takeUntil('"', text);
    }
    if (!closed) {
        m_problem(opened, "the quote opened here is never closed");
    } else if (has(0) && at() != m_delimiter && !lineBreak()) {
        m_problem(m_line, "text after a closing quote");
        while (has(0) && at() != m_delimiter && at() != '\r' && at() != '\n')
            any |= takeUntil(m_delimiter, text);
    }
    return any;
}

// No field limit, so every field is stored; problems are collected in the table beside the
// records.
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
