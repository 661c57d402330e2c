// The MARCXML reader: the shapes of MARCXML that catalogues and tools write,
// read as YAZ's own reader (yaz-marcdump) reads them, and broken texts refused
// in one line.
#include "tools/kxtool/MarcXmlReader.h"

#include "tests/support/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using kxtool::MarcRecord;
using kxtool::MarcXmlReader;

// A record as one line: leader, then each field "tag ind1ind2 $a text $b text"
// (a control field "tag data").
std::string shown(const MarcRecord& r) {
    // The leader is put first exactly as read, and each field is then added after " | ", so two
    // records compare equal only when the leader and the order of fields are the same.
    std::string out = r.leader;
    for (const MarcRecord::Field& f : r.fields) {
        out += " | " + f.tag;
        // A field counts as a control field when it has data and no subfields, and it is shown as
        // "tag data", as in " | 001 4711". A datafield with no subfields and no data is not caught
        // here, so it is shown as its tag and two indicators.
        if (f.subfields.empty() && !f.data.empty()) {
            out += " " + f.data;
            continue;
        }
        // The two indicators are added as raw characters with nothing between them, so blank ones
        // show as spaces. Tag 650 with both blank gives "650" + " " + two spaces, then " $a
        // Lyrik", which is "650    $a Lyrik" with four spaces.
        out += std::string(" ") + f.ind1 + f.ind2;
        // Subfields are shown in the order the record holds them, each as " $code text".
        for (const MarcRecord::Subfield& s : f.subfields)
            out += std::string(" $") + s.code + " " + s.text;
    }
    return out;
}

// The records as MarcXmlReader reads them, the text fed in pieces of `piece`
// bytes (0: whole).
std::vector<std::string> readBy(const std::string& xml, std::size_t piece, std::string& error) {
    std::vector<std::string> records;
    // The reader may hand over a finished record in the middle of any feed call, so a record can
    // be complete before the last piece has been fed.
    MarcXmlReader reader([&](const MarcRecord& r) { records.push_back(shown(r)); });
    bool ok = true;
    // The step is `piece`, or the whole length when `piece` is 0, so 0 means a single feed. With a
    // 30-byte text and piece 7, the feeds start at 0, 7, 14, 21 and 28, and the last piece is 2
    // bytes because substr stops at the end. An empty text never enters the loop, so only finish
    // is called.
    for (std::size_t at = 0; ok && at < xml.size(); at += piece ? piece : xml.size())
        ok = reader.feed(std::string_view(xml).substr(at, piece ? piece : xml.size()));
    // finish runs only when every feed succeeded. It is the step that sees a text ending inside an
    // open element, as in "<collection><record>".
    ok = ok && reader.finish();
    // The error is copied even on success, so the caller can check that a good read leaves it
    // empty.
    error = reader.error();
    // Records handed over before the failure are dropped, so a failed read compares equal to an
    // empty list and never to a partial one.
    if (!ok)
        records.clear();
    return records;
}

// The records as yaz-marcdump reads the same text (through ISO 2709).
std::vector<std::string> readByYaz(const std::string& xml) {
    // The input and output files for yaz-marcdump are written inside this temporary directory.
    katalox::testing::TempDir dir("marcxml-reader");
    const std::string in = (dir.path() / "in.xml").string();
    const std::string out = (dir.path() / "out.mrc").string();
    katalox::testing::writeBytes(in, xml);
    // yaz-marcdump writes its ISO 2709 output through a shell redirect into out.mrc. Because of
    // this, the pipe opened for reading carries nothing, and only the exit status is used.
    const std::string command = "yaz-marcdump -i marcxml -o marc '" + in + "' > '" + out + "'";
    FILE* pipe = popen(command.c_str(), "r");
    // If the command cannot start or exits with a status other than zero, the result is one
    // sentinel line. No expected list of records can equal it, so the comparison fails and prints
    // that line.
    if (!pipe || pclose(pipe) != 0)
        return {"yaz-marcdump failed"};
    std::string error;
    // The ISO 2709 bytes are parsed back into records. If parsing fails, value_or below gives an
    // empty list, and the comparison shows which records are missing.
    const auto records = kxtool::Iso2709::read(katalox::testing::readBytes(out), error);
    std::vector<std::string> shownRecords;
    for (MarcRecord r : records.value_or(std::vector<MarcRecord>{})) {
        // YAZ writes the lengths and leader/09 into the leader: the text's own
        // leader is compared without them.
        r.leader.replace(0, 5, "00000");
        // Positions 0–4 were zeroed above, and this zeroes positions 12–16. These are the two
        // spans of "00000" in kLeader, so a leader that went through YAZ can equal the text's own
        // leader.
        r.leader.replace(12, 5, "00000");
        shownRecords.push_back(shown(r));
    }
    return shownRecords;
}

// It has 24 characters, with zeros at positions 0–4 and 12–16. These are exactly the spans that
// readByYaz overwrites.
constexpr const char* kLeader = "00000nam a2200000 c 4500";

TEST(MarcXmlReader, ReadsTheShapesCataloguesWrite) {
    const std::string leader = std::string("<leader>") + kLeader + "</leader>";
    // This is the shown form of a record with control field 001 and a 245 with indicators 1 and 0.
    // "10" is those two indicators written with nothing between them.
    const std::string one = std::string(kLeader) + " | 001 4711 | 245 10 $a Titel $b Zusatz";
    const struct {
        // This label is printed with every failed expectation, so the failing shape can be told
        // apart from the others.
        const char* what;
        std::string xml;
        std::vector<std::string> records;
        // When false, only MarcXmlReader is checked. This is the case for the CDATA, declared
        // entity, SRU, inline markup and empty indicator shapes.
        bool yazAgrees; // yaz-marcdump reads the text the same
    } cases[] = {
        {"a collection in the MARC 21 namespace, laid out",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<collection xmlns=\"http://www.loc.gov/MARC21/slim\">\n <record>\n  " +
             leader +
             "\n  <controlfield tag=\"001\">4711</controlfield>\n"
             "  <datafield tag=\"245\" ind1=\"1\" ind2=\"0\">\n"
             "   <subfield code=\"a\">Titel</subfield>\n   <subfield code=\"b\">Zusatz</subfield>\n"
             "  </datafield>\n </record>\n <record>" +
             leader + "</record>\n</collection>\n",
         {one, kLeader},
         true},
        {"a prefix bound to the namespace",
         "<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/slim\"><marc:record>"
         "<marc:leader>" +
             std::string(kLeader) +
             "</marc:leader><marc:controlfield tag=\"001\">4711</marc:controlfield>"
             "<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><marc:subfield "
             "code=\"a\">Titel</marc:subfield><marc:subfield code=\"b\">Zusatz</marc:subfield>"
             "</marc:datafield></marc:record></marc:collection>",
         {one},
         true},
        {"a single record without namespace",
         "<record>" + leader +
             "<controlfield tag=\"001\">4711</controlfield><datafield tag=\"245\" ind1=\"1\" "
             "ind2=\"0\"><subfield code=\"a\">Titel</subfield><subfield "
             "code=\"b\">Zusatz</subfield></datafield></record>",
         {one},
         true},
        {"entities and character references",
         "<record>" + leader +
             "<datafield tag=\"264\" ind1=\" \" ind2=\"1\"><subfield code=\"b\">H&#246;rbach "
             "&amp; S&#xF6;hne &lt;Gie&#223;en&gt; &quot;&apos;</subfield></datafield></record>",
         {std::string(kLeader) + " | 264  1 $b Hörbach & Söhne <Gießen> \"'"},
         true},
        {"a CDATA section",
         "<record>" + leader +
             "<datafield tag=\"500\" ind1=\" \" ind2=\" \"><subfield code=\"a\">Mit "
             "<![CDATA[<Register> & Karten]]></subfield></datafield></record>",
         {std::string(kLeader) + " | 500    $a Mit <Register> & Karten"},
         false},
        {"an entity declared in the document",
         "<!DOCTYPE record [<!ENTITY verlag \"Hörbach &amp; Söhne\">]><record>" + leader +
             "<datafield tag=\"264\" ind1=\" \" ind2=\"1\"><subfield "
             "code=\"b\">&verlag;</subfield></datafield></record>",
         {std::string(kLeader) + " | 264  1 $b Hörbach & Söhne"},
         false},
        {"Latin-1 as the declaration says",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><record>" + leader +
             "<datafield tag=\"245\" ind1=\"0\" ind2=\"0\"><subfield code=\"a\">M\xFCnchen "
             "\xDF</subfield></datafield></record>",
         {std::string(kLeader) + " | 245 00 $a München ß"},
         true},
        {"a record in an SRU response, the response's own records passed over",
         "<zs:searchRetrieveResponse xmlns:zs=\"http://www.loc.gov/zing/srw/\"><zs:records>"
         "<zs:record><zs:recordSchema>marcxml</zs:recordSchema><zs:recordData>"
         "<record xmlns=\"http://www.loc.gov/MARC21/slim\">" +
             leader +
             "<controlfield tag=\"001\">4711</controlfield><datafield tag=\"245\" ind1=\"1\" "
             "ind2=\"0\"><subfield code=\"a\">Titel</subfield><subfield "
             "code=\"b\">Zusatz</subfield></datafield></record></zs:recordData>"
             "<zs:recordPosition>1</zs:recordPosition></zs:record></zs:records>"
             "</zs:searchRetrieveResponse>",
         {one},
         false},
        // YAZ leaves the markup's text out too, but then garbles the subfield.
        {"markup within a subfield, its text left out",
         "<record>" + leader +
             "<datafield tag=\"245\" ind1=\"0\" ind2=\"0\"><subfield code=\"a\">Der "
             "<i>kursive</i>Titel</subfield></datafield></record>",
         {std::string(kLeader) + " | 245 00 $a Der Titel"},
         false},
        {"indicators missing stay blank",
         "<record>" + leader +
             "<datafield tag=\"650\"><subfield code=\"a\">Lyrik</subfield></datafield></record>",
         {std::string(kLeader) + " | 650    $a Lyrik"},
         true},
        // YAZ writes an empty indicator as a zero byte.
        {"an empty indicator stays blank",
         "<record>" + leader +
             "<datafield tag=\"700\" ind1=\"\" ind2=\"4\"><subfield "
             "code=\"a\">Anna</subfield></datafield></record>",
         {std::string(kLeader) + " | 700  4 $a Anna"},
         false},
    };
    for (const auto& c : cases) {
        // Each case is read whole, then one byte per feed, then in 7-byte pieces. A tag, an entity
        // such as "&#246;" or a multibyte character cut across feed calls must still give the same
        // records.
        for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
            std::string error;
            EXPECT_EQ(readBy(c.xml, piece, error), c.records) << c.what << ", pieces " << piece;
            // A good read must also leave the error empty, whatever the piece size.
            EXPECT_EQ(error, "") << c.what;
        }
        // yaz-marcdump is run once per case and not once per piece size, because it always reads
        // the whole file.
        if (c.yazAgrees) {
            EXPECT_EQ(readByYaz(c.xml), c.records) << c.what << " (yaz-marcdump)";
        }
    }
}

TEST(MarcXmlReader, RefusesBrokenTextsInOneLine) {
    const std::string leader = std::string("<leader>") + kLeader + "</leader>";
    const struct {
        std::string xml;
        // This is the whole expected error, compared exactly. Parser errors end in "(line N)", and
        // record errors name the record counted from 1.
        const char* message;
    } cases[] = {
        {"<collection><record>",
         "not MARCXML: the text ends before the element \"record\" is closed (line 1)"},
        {"<record>" + leader + "</datafield></record>",
         "not MARCXML: Opening and ending tag mismatch: record line 1 and datafield (line 1)"},
        {"<record>" + leader + "&unbekannt;</record>",
         "not MARCXML: Entity 'unbekannt' not defined (line 1)"},
        {"", "not MARCXML: the text holds no complete element (line 1)"},
        // Its first bytes name an encoding that the parser switches to before
        // it reads on (found by the fuzzer: the error came before the reader
        // had set the parser up).
        {std::string("\0\0<\0", 4), "not MARCXML: encoding not supported UCS4 2143 (line 1)"},
        {"<record>\n" + leader +
             "<datafield tag=\"500\"><subfield code=\"a\">\x01</subfield></datafield></record>",
         "not MARCXML: PCDATA invalid Char value 1 (line 2)"},
        // Entities that would be read from a file are not loaded.
        {"<!DOCTYPE record [<!ENTITY geheim SYSTEM \"file:///etc/hostname\">]><record>" + leader +
             "<datafield tag=\"500\"><subfield code=\"a\">&geheim;</subfield></datafield></record>",
         "not MARCXML: Entity 'geheim' not defined (line 1)"},
        {"<!DOCTYPE record [<!ENTITY % geheim SYSTEM \"file:///etc/hostname\"> %geheim;]><record>" +
             leader +
             "<datafield tag=\"500\"><subfield code=\"a\">&x;</subfield></datafield></record>",
         "not MARCXML: PEReference: %geheim; not found (line 1)"},
        {"<record><controlfield tag=\"001\">1</controlfield></record>",
         "record 1 is not a MARCXML record: it begins with \"controlfield\", not with its leader"},
        {"<record></record>", "record 1 is not a MARCXML record: it has no leader"},
        {"<record><leader>00000nam a2200000 c 450</leader></record>",
         "record 1 is not a MARCXML record: its leader has 23 characters, not 24"},
        {"<collection><record>" + leader + "</record><record>" + leader +
             "<datafield ind1=\"0\"/></record></collection>",
         "record 2 is not a MARCXML record: a datafield has no tag"},
        {"<record>" + leader + "<datafield tag=\"24\"/></record>",
         "record 1 is not a MARCXML record: the tag \"24\" is not three characters"},
        {"<record>" + leader + "<controlfield tag=\"245\">T</controlfield></record>",
         "record 1 is not a MARCXML record: a controlfield has the tag \"245\""},
        {"<record>" + leader +
             "<datafield tag=\"008\"><subfield code=\"a\">T</subfield></datafield></record>",
         "record 1 is not a MARCXML record: a datafield has the tag \"008\""},
        {"<record>" + leader + "<controlfield tag=\"001\" ind1=\"0\">1</controlfield></record>",
         "record 1 is not a MARCXML record: a controlfield has an attribute \"ind1\""},
        {"<record>" + leader + "<datafield tag=\"245\"><subfield>T</subfield></datafield></record>",
         "record 1 is not a MARCXML record: a subfield has no code"},
        {"<record>" + leader +
             "<datafield tag=\"245\"><subfield code=\"a\" lang=\"de\">T</subfield></datafield>"
             "</record>",
         "record 1 is not a MARCXML record: a subfield has an attribute \"lang\""},
        {"<record>" + leader + "<note>T</note></record>",
         "record 1 is not a MARCXML record: \"note\" where a controlfield or datafield belongs"},
        {"<record>" + leader + "<datafield tag=\"245\"><code>a</code></datafield></record>",
         "record 1 is not a MARCXML record: \"code\" where a subfield belongs"},
    };
    for (const auto& c : cases) {
        std::string error;
        int taken = 0;
        // The static read takes the whole text in one call and returns false on refusal, with the
        // message in `error`.
        EXPECT_FALSE(MarcXmlReader::read(
            c.xml, [&](const MarcRecord&) { ++taken; }, error))
            << c.xml;
        // An exact match also checks the prefix: "not MARCXML:" for errors of the XML parser and
        // "record N is not a MARCXML record:" for records of the wrong shape. The case whose
        // second record has a datafield with no tag must say "record 2".
        EXPECT_EQ(error, c.message) << c.xml;
        // Every refusal must fit on one line, including the messages passed on from the XML
        // parser.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// The reader fills one record again: a short record after a long one has
// none of the long one's fields or texts.
TEST(MarcXmlReader, EachRecordStandsAlone) {
    const std::string leader = std::string("<leader>") + kLeader + "</leader>";
    // The three records get shorter in turn: one with 001, a 245 with two subfields and a 650; one
    // with only a short 245; and one with only a leader.
    const std::string xml =
        "<collection><record>" + leader +
        "<controlfield tag=\"001\">123456789</controlfield><datafield tag=\"245\" ind1=\"1\" "
        "ind2=\"0\"><subfield code=\"a\">Ein recht langer Titel der Sammlung</subfield><subfield "
        "code=\"b\">und sein Zusatz</subfield></datafield><datafield tag=\"650\"><subfield "
        "code=\"a\">Lyrik</subfield></datafield></record><record>" +
        leader +
        "<datafield tag=\"245\" ind1=\"0\" ind2=\"0\"><subfield code=\"a\">Kurz</subfield>" +
        "</datafield></record><record>" + leader + "</record></collection>";
    std::string error;
    // The last record is expected as the bare leader with nothing after it. Any field left over
    // from an earlier record would appear after the leader and make the comparison fail.
    EXPECT_EQ(readBy(xml, 0, error),
              (std::vector<std::string>{std::string(kLeader) +
                                            " | 001 123456789 | 245 10 $a Ein recht langer Titel "
                                            "der Sammlung $b und sein Zusatz | 650    $a Lyrik",
                                        std::string(kLeader) + " | 245 00 $a Kurz", kLeader}));
}

} // namespace
