#pragma once

#include <functional>
#include <memory>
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

// A text handed over piece by piece (a file read in pieces), which can be
// read again from its start.
class CsvSource {
public:
    virtual ~CsvSource() = default;
    // Reads the next piece of the text, at most `most` bytes, into `into`;
    // 0 at the end of the text.
    virtual std::size_t read(char* into, std::size_t most) = 0;
    // Goes back to the first byte; false when the text cannot be read again.
    virtual bool rewind() = 0;
    // The size of the whole text, as far as known (room is reserved by it).
    virtual std::size_t size() const = 0;
};

// A text in memory as a source, handed over in pieces of at most `piece` bytes.
class TextPieces : public CsvSource {
public:
    explicit TextPieces(std::string_view text, std::size_t piece = static_cast<std::size_t>(-1))
        : m_text(text), m_piece(piece) {}
    std::size_t read(char* into, std::size_t most) override;
    bool rewind() override {
        m_at = 0;
        return true;
    }
    std::size_t size() const override { return m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_piece;
    std::size_t m_at = 0;
};

// Reads a CSV text one record at a time into a record the caller keeps, so
// that the room of its fields serves every record, and keeps at most as many
// fields of a record as the caller asks for (the others are only counted):
// however the text is made, reading it takes memory for one record of known
// width. Read from a CsvSource, it holds one piece of the text at a time: the
// bytes already taken into fields are dropped when the next piece comes, and
// reading goes on where it stopped, so every byte is looked at once whatever
// the length of a record.
class CsvReader {
public:
    using ProblemSink = std::function<void(int line, const char* reason)>;

    // A byte-order mark at the start is not part of the text. Malformed
    // quoting goes to `problem`; the records are still read.
    CsvReader(std::string_view text, char delimiter, ProblemSink problem);
    // The text of `source`, from where it stands.
    CsvReader(CsvSource& source, char delimiter, ProblemSink problem);

    // The next record, its first `mostFields` fields kept; false at the end.
    bool next(CsvTable::Record& record, std::size_t mostFields);
    // The line of the last record read (1 before the first).
    int lastLine() const { return m_lastLine; }
    // The number of bytes not read yet.
    std::size_t unread() const;
    // Passes over a byte-order mark where the reading stands.
    void skipByteOrderMark();

    // The most bytes of the text read from a source at a time.
    static constexpr std::size_t kPiece = 64 * 1024;

private:
    // Reads one field, into `text` when given; true when it holds text.
    bool readField(std::string* text);
    // Takes the bytes from m_at up to `stop`, a line break or the end of the
    // bytes at hand; true when they are any.
    bool takeUntil(char stop, std::string* text);
    // The length of the line break where the reading stands (CR LF, CR or LF), 0 if none.
    std::size_t lineBreak();
    // Whether the byte `ahead` bytes after m_at is at hand, after reading
    // further pieces where needed; false at the end of the text.
    bool has(std::size_t ahead) { return m_at + ahead < m_text.size() || readPiece(ahead); }
    char at(std::size_t ahead = 0) const { return m_text[m_at + ahead]; }
    // Drops the bytes before m_at and reads pieces after the rest until the
    // byte `ahead` after m_at is there; false when the text ends first.
    bool readPiece(std::size_t ahead);

    std::string_view m_text; // the bytes at hand
    char m_delimiter;
    ProblemSink m_problem;
    std::size_t m_at = 0;
    int m_line = 1;
    int m_lastLine = 1;
    CsvSource* m_source = nullptr;    // none for a text read whole
    std::unique_ptr<char[]> m_buffer; // the bytes at hand, read from the source
    std::size_t m_room = 0;           // the bytes m_buffer holds
    std::size_t m_dropped = 0;        // bytes of the source before the buffer
    bool m_ended = false;             // the source has no more bytes
};

enum class TextEncoding { Utf8, Windows1252 };

// What a text tells of its encoding and delimiter (detectEncoding,
// detectDelimiter), learnt piece by piece.
class TextSniffer {
public:
    void add(std::string_view piece);
    // After the last piece.
    void finish();
    // Whether more pieces could change the answers: the text is not known as
    // Windows-1252 yet (only when `encoding`), or its first line has not ended.
    bool wantsMore(bool encoding) const {
        return (encoding && m_utf8) || !m_firstLineEnded || m_start.size() < 2;
    }
    TextEncoding encoding() const {
        return m_utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    }
    char delimiter() const { return m_semicolons > m_commas ? ';' : ','; }
    // The first two bytes of the text (fewer in a shorter text).
    std::string_view start() const { return m_start; }

private:
    std::string m_start;
    std::string m_carry; // a character cut by the end of a piece
    bool m_utf8 = true;
    bool m_quoted = false;
    bool m_firstLineEnded = false;
    int m_commas = 0, m_semicolons = 0;
};

// The delimiter of a table, judged by its first line (the header row): a
// semicolon when it holds more semicolons than commas outside quotes, else a
// comma.
char detectDelimiter(std::string_view text);

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark allowed), else Windows-1252.
TextEncoding detectEncoding(std::string_view bytes);
// The text without a UTF-8 byte-order mark at its start.
std::string_view withoutByteOrderMark(std::string_view bytes);

} // namespace kxtool
