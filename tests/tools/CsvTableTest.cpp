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
        {"byte-order mark", "\xEF\xBB\xBF" "a,b\n", ',', "1:a|b", 0},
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
    EXPECT_EQ(kxtool::detectDelimiter("\xEF\xBB\xBF" "a;b"), ';');
}

TEST(CsvTable, EncodingFromTheBytes) {
    using kxtool::TextEncoding;
    EXPECT_EQ(kxtool::detectEncoding("plain ASCII"), TextEncoding::Utf8);
    EXPECT_EQ(kxtool::detectEncoding("M\xC3\xBCller"), TextEncoding::Utf8);
    EXPECT_EQ(kxtool::detectEncoding("\xEF\xBB\xBFM\xC3\xBCller"), TextEncoding::Utf8);
    EXPECT_EQ(kxtool::detectEncoding("M\xFCller"), TextEncoding::Windows1252);
    EXPECT_EQ(kxtool::detectEncoding("\xC3"), TextEncoding::Windows1252);      // cut short
    EXPECT_EQ(kxtool::detectEncoding("\xC0\xAF"), TextEncoding::Windows1252);  // overlong
    EXPECT_EQ(kxtool::detectEncoding("\xED\xA0\x80"), TextEncoding::Windows1252); // surrogate
    EXPECT_EQ(kxtool::detectEncoding("\x80 Euro"), TextEncoding::Windows1252);
}
