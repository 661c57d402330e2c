#pragma once

#include <functional>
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
        int line = 0;               // the line the record begins on
        std::vector<Field> fields;  // none for an empty line; at most the reader's limit
        std::size_t fieldCount = 0; // the fields in the text, those past the limit too
        bool textPastLimit = false; // a field past the limit holds text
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

    // Reads the whole text at once. A byte-order mark at the start is not part of it.
    static CsvTable read(std::string_view text, char delimiter);
};

// Reads a CSV text one record at a time into a record the caller keeps, so
// that the room of its fields serves every record, and keeps at most as many
// fields of a record as the caller asks for (the others are only counted):
// however the text is made, reading it takes memory for one record of known
// width.
class CsvReader {
public:
    using ProblemSink = std::function<void(int line, const char* reason)>;

    // A byte-order mark at the start is not part of the text. Malformed
    // quoting goes to `problem`; the records are still read.
    CsvReader(std::string_view text, char delimiter, ProblemSink problem);

    // The next record, its first `mostFields` fields kept; false at the end.
    bool next(CsvTable::Record& record, std::size_t mostFields);
    // The line of the last record read (1 before the first).
    int lastLine() const { return m_lastLine; }
    // The number of bytes not read yet.
    std::size_t unread() const { return m_text.size() - m_at; }

private:
    // Reads one field from m_at on, into `text` when given; true when it holds text.
    bool readField(std::string* text);
    // The length of a line break at `at` (CR LF, CR or LF), 0 if none.
    std::size_t lineBreak(std::size_t at) const;

    std::string_view m_text;
    char m_delimiter;
    ProblemSink m_problem;
    std::size_t m_at = 0;
    int m_line = 1;
    int m_lastLine = 1;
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
