#include "tools/kxtool/CsvTable.h"

#include "tools/kxtool/Windows1252Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kxtool {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isValidUtf8(std::string_view bytes) {
    char32_t c = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        // Eight ASCII bytes at a time.
        std::uint64_t eight = 0;
        if (bytes.size() - i >= sizeof eight) {
            std::memcpy(&eight, bytes.data() + i, sizeof eight);
            if ((eight & 0x8080808080808080u) == 0) {
                i += sizeof eight;
                continue;
            }
        }
        const std::size_t length = decodeUtf8(bytes, i, c);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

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

TextEncoding detectEncoding(std::string_view bytes) {
    return isValidUtf8(withoutByteOrderMark(bytes)) ? TextEncoding::Utf8
                                                    : TextEncoding::Windows1252;
}

char detectDelimiter(std::string_view text) {
    text = withoutByteOrderMark(text);
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted; // a doubled quote toggles twice
        else if (!quoted && (c == '\r' || c == '\n'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

CsvReader::CsvReader(std::string_view text, char delimiter, ProblemSink problem)
    : m_text(withoutByteOrderMark(text)), m_delimiter(delimiter), m_problem(std::move(problem)) {}

std::size_t CsvReader::lineBreak(std::size_t at) const {
    if (at >= m_text.size())
        return 0;
    if (m_text[at] == '\r')
        return (at + 1 < m_text.size() && m_text[at + 1] == '\n') ? 2 : 1;
    return m_text[at] == '\n' ? 1 : 0;
}

bool CsvReader::next(CsvTable::Record& record, std::size_t mostFields) {
    const std::size_t n = m_text.size();
    if (m_at >= n)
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
        if (m_at < n && m_text[m_at] == m_delimiter) {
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
    if (m_at < n && t[m_at] == '"') {
        const int opened = m_line;
        ++m_at;
        bool closed = false;
        while (m_at < n) {
            const char c = t[m_at];
            if (c == '"') {
                if (m_at + 1 < n && t[m_at + 1] == '"') {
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
        if (!closed) {
            m_problem(opened, "the quote opened here is never closed");
        } else if (m_at < n && t[m_at] != m_delimiter && !lineBreak(m_at)) {
            m_problem(m_line, "text after a closing quote");
            const std::size_t from = m_at;
            while (m_at < n && t[m_at] != m_delimiter && !lineBreak(m_at))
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
