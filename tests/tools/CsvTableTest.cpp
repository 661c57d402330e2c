#include "tools/kxtool/CsvTable.h"

#include <gtest/gtest.h>

using kxtool::CsvTable;

namespace {

// The records as text: fields joined by '|', each prefixed by its line when it
// differs from the record's, records by " / "; an empty line reads "()".
std::string shape(const CsvTable& t) {
    std::string out;
    for (const CsvTable::Record& r : t.records) {
        if (!out.empty())
            out += " / ";
        out += std::to_string(r.line) + ":";
        if (r.fields.empty())
            out += "()";
        for (std::size_t i = 0; i < r.fields.size(); ++i) {
            if (i > 0)
                out += "|";
            if (r.fields[i].line != r.line)
                out += "@" + std::to_string(r.fields[i].line);
            out += r.fields[i].text;
        }
    }
    return out;
}

} // namespace

TEST(CsvTable, ReadsFieldsRecordsAndLines) {
    const struct {
        const char* name;
        std::string text;
        char delimiter;
        std::string shape;
        std::size_t problems;
    } cases[] = {
        {"plain", "a,b,c\r\nd,e,f\r\n", ',', "1:a|b|c / 2:d|e|f", 0},
        {"no final line break", "a,b\nc,d", ',', "1:a|b / 2:c|d", 0},
        {"semicolons keep commas", "a,1;b\n", ';', "1:a,1|b", 0},
        {"empty fields", ",,\n", ',', "1:||", 0},
        {"empty line", "a\r\n\r\nb\r\n", ',', "1:a / 2:() / 3:b", 0},
        {"lone CR ends a line", "a\rb\r", ',', "1:a / 2:b", 0},
        {"quoted delimiter and doubled quote", "\"a,b\",\"say \"\"hi\"\"\"\n", ',',
         "1:a,b|say \"hi\"", 0},
        {"line breaks inside quotes are kept", "\"x\r\ny\nz\",w\nnext\n", ',',
         "1:x\r\ny\nz|@3w / 4:next", 0},
        {"empty quoted field", "\"\",a\n", ',', "1:|a", 0},
        {"quote inside a plain field", "ab\"c,d\n", ',', "1:ab\"c|d", 0},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a,b\n",
         ',', "1:a|b", 0},
        {"never closed", "a,\"b\nc\n", ',', "1:a|b\nc\n", 1},
        {"text after the closing quote", "\"a\"b,c\n", ',', "1:ab|c", 1},
    };
    for (const auto& c : cases) {
        const CsvTable t = CsvTable::read(c.text, c.delimiter);
        EXPECT_EQ(shape(t), c.shape) << c.name;
        EXPECT_EQ(t.problems.size(), c.problems) << c.name;
    }
    const CsvTable open = CsvTable::read("a\n\"b\nc", ',');
    ASSERT_EQ(open.problems.size(), 1u);
    EXPECT_EQ(open.problems[0].line, 2);
}

TEST(CsvTable, BlankRecords) {
    const CsvTable t = CsvTable::read("\n;;\n; ;\n", ';');
    ASSERT_EQ(t.records.size(), 3u);
    EXPECT_TRUE(t.records[0].blank());
    EXPECT_TRUE(t.records[1].blank());
    EXPECT_FALSE(t.records[2].blank());
}

TEST(CsvTable, DelimiterFromTheHeaderRow) {
    EXPECT_EQ(kxtool::detectDelimiter("Autoren;Titel;Jahr\na,b,c,d,e,f\n"), ';');
    EXPECT_EQ(kxtool::detectDelimiter("Autoren,Titel\n"), ',');
    EXPECT_EQ(kxtool::detectDelimiter("\"a;b;c\",d\n"), ','); // quoted semicolons do not count
    EXPECT_EQ(kxtool::detectDelimiter("Autoren\n"), ',');
    EXPECT_EQ(kxtool::detectDelimiter("\xEF\xBB\xBF"
                                      "a;b"),
              ';');
}

TEST(CsvTable, EncodingFromTheBytes) {
    using kxtool::TextEncoding;
    EXPECT_EQ(kxtool::detectEncoding("plain ASCII"), TextEncoding::Utf8);
    EXPECT_EQ(kxtool::detectEncoding("M\xC3\xBCller"), TextEncoding::Utf8);
    EXPECT_EQ(kxtool::detectEncoding("\xEF\xBB\xBFM\xC3\xBCller"), TextEncoding::Utf8);
    EXPECT_EQ(kxtool::detectEncoding("M\xFCller"), TextEncoding::Windows1252);
    EXPECT_EQ(kxtool::detectEncoding("\xC3"), TextEncoding::Windows1252);         // cut short
    EXPECT_EQ(kxtool::detectEncoding("\xC0\xAF"), TextEncoding::Windows1252);     // overlong
    EXPECT_EQ(kxtool::detectEncoding("\xED\xA0\x80"), TextEncoding::Windows1252); // surrogate
    EXPECT_EQ(kxtool::detectEncoding("\x80 Euro"), TextEncoding::Windows1252);
}

// Long runs of ASCII are passed over in blocks: a character after any number
// of them, at any place in a block and at the end, is still looked at.
TEST(CsvTable, EncodingFromTheBytesAfterLongPlainRuns) {
    using kxtool::TextEncoding;
    const struct {
        const char* tail;
        TextEncoding encoding;
    } cases[] = {
        {"", TextEncoding::Utf8},
        {"M\xC3\xBCller", TextEncoding::Utf8},
        {"M\xFCller", TextEncoding::Windows1252},
        {"\xC3", TextEncoding::Windows1252},
        {"\xFC", TextEncoding::Windows1252},
        {"\xC3\xBC", TextEncoding::Utf8},
    };
    for (const auto& c : cases)
        for (std::size_t plain = 0; plain <= 24; ++plain) {
            const std::string text = std::string(plain, 'a') + c.tail + std::string(plain % 9, 'b');
            EXPECT_EQ(kxtool::detectEncoding(text), c.encoding) << plain << " " << c.tail;
        }
}

// Read one at a time, a record keeps at most the fields asked for and counts
// the others; the fields of earlier records never show through.
TEST(CsvReader, KeepsAtMostTheFieldsAskedForAndCountsTheRest) {
    const struct {
        const char* name;
        std::string text;
        std::size_t most;
        std::vector<std::string> kept; // per record: the kept fields joined by '|'
        std::vector<std::size_t> counts;
        std::vector<bool> blank;
    } cases[] = {
        {"all kept", "a;b;c\nd\n", 3, {"a|b|c", "d"}, {3, 1}, {false, false}},
        {"cut", "a;b;c;d\n;;;x\n", 2, {"a|b", "|"}, {4, 4}, {false, false}},
        {"cut blank", ";;;\n\n", 2, {"|", ""}, {4, 0}, {true, true}},
        {"quoted past the limit", "a;\"b\n;c\";\"\"\nz\n", 1, {"a", "z"}, {3, 1}, {false, false}},
        {"none kept", "a;b\n", 0, {""}, {2}, {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int problems = 0;
        kxtool::CsvReader reader(c.text, ';', [&problems](int, const char*) { ++problems; });
        CsvTable::Record record;
        std::vector<std::string> kept;
        std::vector<std::size_t> counts;
        std::vector<bool> blank;
        while (reader.next(record, c.most)) {
            ASSERT_LE(record.fields.size(), c.most);
            std::string joined;
            for (std::size_t i = 0; i < record.fields.size(); ++i)
                joined += (i > 0 ? "|" : "") + record.fields[i].text;
            kept.push_back(joined);
            counts.push_back(record.fieldCount);
            blank.push_back(record.blank());
        }
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(blank, c.blank);
        EXPECT_EQ(problems, 0);
    }
}

// Quoting problems go to the sink as they are found, with their lines.
TEST(CsvReader, ReportsQuotingProblemsAsItReads) {
    std::vector<int> lines;
    kxtool::CsvReader reader("\"a\"b;c\nd\n\"e\nf", ';',
                             [&lines](int line, const char*) { lines.push_back(line); });
    CsvTable::Record record;
    int records = 0;
    while (reader.next(record, 1))
        ++records;
    EXPECT_EQ(records, 3);
    EXPECT_EQ(lines, (std::vector<int>{1, 3}));
    EXPECT_EQ(reader.lastLine(), 3);
}

namespace {

// Everything a reader gives for a text: each record with its line, field
// count and fields (with their lines), the problems, the last line.
template <typename MakeReader> std::string readOut(MakeReader make, std::size_t most) {
    std::string out;
    kxtool::CsvReader reader = make([&out](int line, const char* reason) {
        out += "problem " + std::to_string(line) + " " + reason + "\n";
    });
    CsvTable::Record record;
    while (reader.next(record, most)) {
        out += std::to_string(record.line) + " " + std::to_string(record.fieldCount) +
               (record.textPastLimit ? "+" : "") + ":";
        for (const CsvTable::Field& f : record.fields)
            out += " " + std::to_string(f.line) + "[" + f.text + "]";
        out += "\n";
    }
    return out + "last " + std::to_string(reader.lastLine());
}

} // namespace

// A text handed over in pieces of any size reads as the whole text does:
// records, fields, lines and problems, wherever a piece ends (inside a CR LF,
// a doubled quote, a quoted line break, the byte-order mark).
TEST(CsvReader, ReadsPiecesAsTheWholeText) {
    const std::string texts[] = {
        "a;b;c\r\nd;\"e\r\nf\";g\r\n\r\nh\n",
        "\xEF\xBB\xBF\"x\"\"y\";\"\";z\r",
        "\"a\"b;c\nd\n\"e\nf",
        "one\r\rtwo\n\r\n;;;\n\"tail;",
        "a;\"b\n;c\";\"\"\nz",
        "\xEF\xBB",
        "",
    };
    for (const std::string& text : texts)
        for (const std::size_t most : {std::size_t{1}, std::size_t{3}}) {
            const std::string whole =
                readOut([&](auto sink) { return kxtool::CsvReader(text, ';', sink); }, most);
            for (std::size_t piece = 1; piece <= text.size() + 1; ++piece) {
                kxtool::TextPieces source(text, piece);
                EXPECT_EQ(
                    readOut([&](auto sink) { return kxtool::CsvReader(source, ';', sink); }, most),
                    whole)
                    << "text " << testing::PrintToString(text) << ", pieces of " << piece;
            }
        }
}

// The encoding and delimiter learnt piece by piece are those of the whole
// text, wherever a piece cuts a character.
TEST(TextSniffer, PiecesTellWhatTheWholeTextTells) {
    const std::string texts[] = {
        "Autoren;Titel\r\nM\xC3\xBCller;\xE2\x82\xAC;\xF0\x9F\x93\x9A\n",
        "\xEF\xBB\xBF\"a,b\";c;d\nx,y,z,w",
        "a,b\nM\xFCller;;;\n",
        "ab\xC3",
        "ab\xE2\x82",
        "\xF0\x9F\x93",
        "\xC3\xBC\xC3",
        "\xED\xA0\x80 surrogate",
        "x\xC0\xAF",
    };
    for (const std::string& text : texts)
        for (std::size_t piece = 1; piece <= text.size(); ++piece) {
            kxtool::TextSniffer sniffer;
            for (std::size_t at = 0; at < text.size(); at += piece)
                sniffer.add(std::string_view(text).substr(at, piece));
            sniffer.finish();
            EXPECT_EQ(sniffer.encoding(), kxtool::detectEncoding(text))
                << testing::PrintToString(text) << " " << piece;
            EXPECT_EQ(sniffer.delimiter(), kxtool::detectDelimiter(text))
                << testing::PrintToString(text) << " " << piece;
            EXPECT_EQ(sniffer.start(), std::string_view(text).substr(0, 2));
        }
}
