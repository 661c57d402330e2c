#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kxtool {

// A CSV text split into records and fields (RFC 4180, as spreadsheets write
// it): fields separated by the delimiter, records ended by CR LF, LF or CR, a
// field in double quotes may hold delimiters, line breaks and doubled quotes.
// The bytes of the fields are kept as they are; the encoding is the caller's.
struct CsvTable {
    struct Field {
        std::string text;
        int line = 0; // the line the field begins on, counted from 1
    };
    struct Record {
        int line = 0;              // the line the record begins on
        std::vector<Field> fields; // none for an empty line
        // True for an empty line and for a record of empty fields only (a
        // spreadsheet's empty row).
        bool blank() const;
    };
    struct Problem {
        int line = 0;
        std::string reason;
    };

    std::vector<Record> records;
    std::vector<Problem> problems; // malformed quoting; the records are still read

    // Reads the text. A byte-order mark at the start is not part of it.
    static CsvTable read(std::string_view text, char delimiter);
};

// The delimiter of a table, judged by its first line (the header row): a
// semicolon when it holds more semicolons than commas outside quotes, else a
// comma.
char detectDelimiter(std::string_view text);

enum class TextEncoding { Utf8, Windows1252 };
// UTF-8 when the bytes are valid UTF-8 (a byte-order mark allowed), else Windows-1252.
TextEncoding detectEncoding(std::string_view bytes);
// The text without a UTF-8 byte-order mark at its start.
std::string_view withoutByteOrderMark(std::string_view bytes);

} // namespace kxtool
