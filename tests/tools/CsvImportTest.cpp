/*
 * Checks that a CSV import gives the same result however its input text is split into pieces.
 * CutText hands out a text in pieces ending at chosen offsets, and outcome runs one import on a
 * fresh library, flattening its answer, encoding, delimiter, errors and the written catalogue and
 * shelves into one string. The tests compare that string for the whole text against cut and evenly
 * sliced versions. The first walks hand-made rows with boundaries in awkward places; the second
 * imports the dump of a generated library read in pieces as small as one byte.
 */
#include "tools/kxtool/CsvImport.h"

#include "tests/tools/KxtoolRun.h"

#include "core/Library.h"
#include "storage/CollectionFormat.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

using namespace katalox;
using kxtool::CsvImport;

namespace {

// A text handed out in pieces that end at the given places (and wherever the
// reader asks for less).
class CutText : public kxtool::TextPieces {
public:
    CutText(std::string_view text, std::vector<std::size_t> cuts)
        : TextPieces(text), m_cuts(std::move(cuts)) {
        // Sorted so read can find the next cut by binary search.
        std::sort(m_cuts.begin(), m_cuts.end());
    }
    std::size_t read(char* into, std::size_t most) override {
        // upper_bound finds the first cut strictly after the current offset, so a cut lying at
        // m_at is passed over rather than capping the read at zero bytes. With cuts {3, 5} and
        // m_at at 3, the next cut is 5 and at most 2 bytes go out.
        const auto cut = std::upper_bound(m_cuts.begin(), m_cuts.end(), m_at);
        if (cut != m_cuts.end())
            most = std::min(most, *cut - m_at);
        // The base class may give fewer bytes than asked; m_at moves by what was really read, so
        // the next cut is measured from there.
        const std::size_t n = TextPieces::read(into, most);
        m_at += n;
        return n;
    }
    bool rewind() override {
        // The offset is reset along with the base, so a reread of the text meets the same cuts
        // again.
        m_at = 0;
        return TextPieces::rewind();
    }

private:
    std::vector<std::size_t> m_cuts;
    // Offset in the whole text of the next byte to hand out.
    std::size_t m_at = 0;
};

// Two shelves and no works, for a table of works to be added to.
Library shelvesOnly() {
    // Catalogue and shelf list are started empty before the two shelves go in; AddWorks rows refer
    // to them by the names Romane and Lyrik.
    Library lib;
    lib.catalogue.newCatalogue();
    lib.shelves.newShelfList();
    EXPECT_EQ(lib.shelves.insertShelf(makeShelf("Romane", "RO")), Status::Ok);
    EXPECT_EQ(lib.shelves.insertShelf(makeShelf("Lyrik", "LY")), Status::Ok);
    return lib;
}

// All an import tells: its answer, encoding, delimiter, errors and the
// library it made.
template <typename Text> std::string outcome(Text&& text, CsvImport::Mode mode) {
    CsvImport::Options options;
    options.mode = mode;
    // AddWorks imports into a library that already has shelves; other modes start from an empty
    // Library.
    Library library = mode == CsvImport::Mode::AddWorks ? shelvesOnly() : Library{};
    CsvImport import(options);
    const bool accepted = import.run(text, library);
    // The first line carries the answer: works added when accepted, otherwise the error count.
    std::string out = accepted ? "accepted, " + std::to_string(import.worksAdded()) + " works\n"
                               : std::to_string(import.errorCount()) + " errors\n";
    // The second line holds encoding and delimiter, e.g. "UTF-8 ;", which the cases' expected
    // first lines compare against.
    out += import.encoding() == kxtool::TextEncoding::Utf8 ? "UTF-8 " : "Windows-1252 ";
    out += import.delimiter();
    out += "\n";
    for (const CsvImport::Error& e : import.errors())
        out += CsvImport::format(e) + "\n";
    // Appending the written catalogue and shelves makes any difference in the built library show
    // up as a string mismatch.
    return out + writeCollection(library.catalogue.collection()) +
           writeCollection(library.shelves.collection());
}

} // namespace

// Wherever a piece of the text ends (inside a quoted field, between the
// quotes of a doubled one, between CR and LF, inside a character of UTF-8,
// at a delimiter, inside the byte-order mark), the import reads what the
// whole text says: the same answer, errors and library.
TEST(CsvImport, ReadsTextCutAnywhereAsTheWholeText) {
    using Mode = CsvImport::Mode;
    // Header and data rows use semicolons and CR LF; AddWorks cases place works on the shelves
    // that shelvesOnly made.
    const std::string head = "Regal;Autoren;Titel;Jahr;Ort;Verlag;Bemerkung\r\n";
    const std::string row = "Lyrik;Rilke;Duineser Elegien;1923;Leipzig;Insel;\r\n";
    // The NewLibrary cases join a comma-separated shelf table and a works table with empty lines
    // between them.
    const std::string shelves = "Name,Kurzbezeichnung,LetzteNummer\r\nRomane,RO,0\r\n";
    const std::string works = "Autoren,Titel,Jahr,Ort,Verlag,Signatur\r\n";
    // '|' marks where a piece ends; the answer's first lines are given.
    const struct {
        const char* where;
        Mode mode;
        std::string text;
        // The first two lines of the whole text's outcome: the answer, then encoding and
        // delimiter.
        std::string first;
    } cases[] = {
        {"inside a quoted field", Mode::AddWorks,
         head + "Romane;\"Zweig, St|efan\";Schachnovelle;1942;Stockholm;Bermann;\r\n" + row,
         "accepted, 2 works\nUTF-8 ;"},
        {"between the quotes of a doubled quote", Mode::AddWorks,
         head + "Romane;Zweig;\"Die \"|\"Novelle\"\"\";1942;Stockholm;Bermann;\r\n",
         "accepted, 1 works\nUTF-8 ;"},
        {"before a doubled quote and after the closing quote", Mode::AddWorks,
         head + "Romane;Zweig;\"Die |\"\"Novelle\"\"\"|;1942;Stockholm;Bermann;\r\n",
         "accepted, 1 works\nUTF-8 ;"},
        {"between CR and LF ending a row", Mode::AddWorks,
         head + "Romane;Zweig;Schachnovelle;1942;Stockholm;Bermann;\r|\n" + row,
         "accepted, 2 works\nUTF-8 ;"},
        {"between CR and LF inside a quoted field", Mode::AddWorks,
         head + "Romane;Zweig;Schachnovelle;1942;Stockholm;Bermann;\"Zeile 1\r|\nZeile 2\"\r\n" +
             row,
         "accepted, 2 works\nUTF-8 ;"},
        {"before and after a delimiter", Mode::AddWorks,
         head + "Romane|;|Zweig;Schachnovelle;1942;Stockholm;Bermann;\r\n",
         "accepted, 1 works\nUTF-8 ;"},
        {"inside a character of two bytes", Mode::AddWorks,
         head + "Romane;M\xC3|\xBCller;Stra\xC3|\x9F"
                "e;1950;K\xC3\xB6ln;Verlag;\r\n",
         "accepted, 1 works\nUTF-8 ;"},
        {"inside a character of three bytes", Mode::AddWorks,
         head + "Romane;Zweig;\xE2\x80|\x9E"
                "Novelle\xE2|\x80\x9C;1942;Stockholm;Bermann;\r\n",
         "accepted, 1 works\nUTF-8 ;"},
        {"before the first byte that is not UTF-8", Mode::AddWorks,
         head + "Romane;M|\xFCller;Novelle;1942;K\xF6ln;Bermann;\r\n",
         "accepted, 1 works\nWindows-1252 ;"},
        {"after a byte that begins a character of UTF-8 but does not go on as one", Mode::AddWorks,
         head + "Romane;Zweig;Novelle \xC3|(;1942;K\xF6ln;Bermann;\r\n",
         "accepted, 1 works\nWindows-1252 ;"},
        {"after a byte that begins a character at the end", Mode::AddWorks, head + row + "\xC3|",
         "1 errors\nWindows-1252 ;"},
        {"inside the byte-order mark", Mode::AddWorks, "\xEF|\xBB|\xBF" + head + row,
         "accepted, 1 works\nUTF-8 ;"},
        {"inside the header row, the delimiter not yet known", Mode::AddWorks,
         "Regal;Aut|oren;Titel|;Jahr;Ort;Verlag;Bemerkung\r\n" + row, "accepted, 1 works\nUTF-8 ;"},
        {"before text after a closing quote", Mode::AddWorks,
         head + "Romane;\"Zweig\"|x;Novelle;1942;Stockholm;Bermann;\r\n" + row,
         "1 errors\nUTF-8 ;"},
        {"inside a quote never closed", Mode::AddWorks,
         head + row + "Romane;Zweig;\"Novelle|;1942\r\n|", "2 errors\nUTF-8 ;"},
        {"between the empty line and the works", Mode::NewLibrary,
         shelves + "\r|\n|" + works + "Zweig,Novelle,1942,Stockholm,Bermann,RO-1\r\n",
         "accepted, 1 works\nUTF-8 ,"},
        {"inside the empty lines after the shelves", Mode::NewLibrary,
         shelves + "\r\n\r|\n\r\n" + works + "Zweig,Novelle,1942,Stockholm,Bermann,RO-|1\r\n",
         "accepted, 1 works\nUTF-8 ,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        std::string text;
        std::vector<std::size_t> cuts;
        // Each '|' is removed and its offset in the cleaned text kept as a cut; "ab|cd" gives the
        // text "abcd" and the cut 2.
        for (const char ch : c.text)
            if (ch == '|')
                cuts.push_back(text.size());
            else
                text += ch;
        const std::string whole = outcome(std::string_view(text), c.mode);
        // Compares only up to the second newline, so just the answer and encoding lines are
        // checked against first.
        EXPECT_EQ(whole.substr(0, whole.find('\n', whole.find('\n') + 1)), c.first) << whole;

        // The cuts marked in the case come first, then a single cut at every offset from 0 to the
        // very end, then even pieces of 1, 2 and 3 bytes.
        CutText marked(text, cuts);
        EXPECT_EQ(outcome(marked, c.mode), whole);
        for (std::size_t at = 0; at <= text.size(); ++at) {
            CutText once(text, {at});
            EXPECT_EQ(outcome(once, c.mode), whole) << "cut at " << at;
        }
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            kxtool::TextPieces pieces(text, piece);
            EXPECT_EQ(outcome(pieces, c.mode), whole) << "pieces of " << piece;
        }
    }
}

// A whole generated library, read in pieces as small as one byte, makes the
// library its whole dump makes: rows with quoted fields, umlauts and line
// breaks cross the pieces' ends everywhere.
TEST(CsvImport, ADumpReadInTinyPiecesMakesTheSameLibrary) {
    // mkdtemp fills in the XXXXXX, creates the folder and returns null on failure.
    char pattern[] = "/tmp/katalox-csv-pieces-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // gen writes 300 works on 7 shelves with seed 5 into the temporary folder.
    ASSERT_EQ(
        katalox::testing::kx({"gen", "300", folder + "/G.KXB", "--shelves", "7", "--seed", "5"})
            .code,
        0);
    const katalox::testing::KxResult dump = katalox::testing::kx({"dump", folder + "/G.KXB"});
    // The folder goes before the dump's code is checked, so a failed dump does not leave it
    // behind.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(dump.code, 0);

    // The dump is read back as a NewLibrary import, and its answer must report all 300 works.
    const std::string whole = outcome(std::string_view(dump.out), CsvImport::Mode::NewLibrary);
    ASSERT_EQ(whole.substr(0, whole.find('\n')), "accepted, 300 works");
    // Every piece size must give the identical outcome string to the whole text.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4093}}) {
        kxtool::TextPieces pieces(dump.out, piece);
        EXPECT_EQ(outcome(pieces, CsvImport::Mode::NewLibrary), whole) << "pieces of " << piece;
    }
}
