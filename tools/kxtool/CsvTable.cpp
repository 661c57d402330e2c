#include "tools/kxtool/CsvTable.h"

#include "tools/kxtool/Windows1252Text.h"

#include <algorithm>

namespace kxtool {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isValidUtf8(std::string_view bytes) {
    char32_t c = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = decodeUtf8(bytes, i, c);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace

bool CsvTable::Record::blank() const {
    return std::all_of(fields.begin(), fields.end(), [](const Field& f) { return f.text.empty(); });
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

CsvTable CsvTable::read(std::string_view text, char delimiter) {
    text = withoutByteOrderMark(text);
    CsvTable table;
    const std::size_t n = text.size();
    std::size_t i = 0;
    int line = 1;
    // A line break at i: CR LF, CR or LF. Returns its length, 0 if none.
    const auto lineBreak = [&](std::size_t at) -> std::size_t {
        if (at >= n)
            return 0;
        if (text[at] == '\r')
            return (at + 1 < n && text[at + 1] == '\n') ? 2 : 1;
        return text[at] == '\n' ? 1 : 0;
    };
    while (i < n) {
        Record record;
        record.line = line;
        if (const std::size_t br = lineBreak(i)) {
            // An empty line: a record without fields.
            i += br;
            ++line;
            table.records.push_back(std::move(record));
            continue;
        }
        for (;;) {
            Field field;
            field.line = line;
            if (i < n && text[i] == '"') {
                const int opened = line;
                ++i;
                bool closed = false;
                while (i < n) {
                    const char c = text[i];
                    if (c == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field.text.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (const std::size_t br = lineBreak(i)) {
                        field.text.append(text.substr(i, br));
                        i += br;
                        ++line;
                        continue;
                    }
                    // Plain bytes up to the next quote or line break in one go.
                    const std::size_t stop = text.find_first_of("\"\r\n", i);
                    const std::size_t end = stop == std::string_view::npos ? n : stop;
                    field.text.append(text.substr(i, end - i));
                    i = end;
                }
                if (!closed) {
                    table.problems.push_back(
                        {opened, "the quote opened here is never closed"});
                } else if (i < n && text[i] != delimiter && !lineBreak(i)) {
                    table.problems.push_back({line, "text after a closing quote"});
                    while (i < n && text[i] != delimiter && !lineBreak(i))
                        field.text.push_back(text[i++]);
                }
            } else {
                std::size_t end = i;
                while (end < n && text[end] != delimiter && text[end] != '\r' && text[end] != '\n')
                    ++end;
                field.text.assign(text.substr(i, end - i));
                i = end;
            }
            record.fields.push_back(std::move(field));
            if (i < n && text[i] == delimiter) {
                ++i;
                continue;
            }
            if (const std::size_t br = lineBreak(i)) {
                i += br;
                ++line;
            }
            break;
        }
        table.records.push_back(std::move(record));
    }
    return table;
}

} // namespace kxtool
