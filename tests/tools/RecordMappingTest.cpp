// The mapping of MARC 21, RIS and BibTeX onto the work fields and back, and
// the adapting and refusal rules of the record import, in memory.
#include "tools/kxtool/BibtexFormat.h"
#include "tools/kxtool/RecordFormat.h"
#include "tools/kxtool/RecordImport.h"
#include "tools/kxtool/RisFormat.h"
#include "tools/kxtool/Windows1252Text.h"
#include "tools/kxtool/WorkMapping.h"

#include "core/Signatur.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

using namespace katalox;
using kxtool::MarcRecord;
using kxtool::SourceWork;

namespace {

using Sub = MarcRecord::Subfield;

// Romane (RO, last number 4) and Lyrik (LY), no works.
Library shelvesOnly() {
    Library lib;
    lib.catalogue.newCatalogue();
    lib.shelves.newShelfList();
    // ASSERT_* cannot stand in a function that returns a value, so EXPECT_EQ is used here.
    // Romane's last number is 4, which is why a record without a call number gets RO-5 in the
    // tests below.
    EXPECT_EQ(lib.shelves.insertShelf(makeShelf("Romane", "RO", "4")), Status::Ok);
    EXPECT_EQ(lib.shelves.insertShelf(makeShelf("Lyrik", "LY")), Status::Ok);
    return lib;
}

// Fields by name (UTF-8) of every work of the library, in catalogue order.
std::vector<std::map<std::string, std::string>> worksOf(const Library& lib) {
    std::vector<std::map<std::string, std::string>> out;
    // A library without a collection yields no works, the same as an empty one.
    if (const PackedCollection* works = lib.catalogue.collection())
        for (const std::string_view entry : *works) {
            WorkRecord r;
            unpackWork(entry, r);
            auto& fields = out.emplace_back();
            // Every field is written, empty or not, so tests may call at() on any field name
            // without it throwing.
            for (int k = 0; k < kWorkFieldCount; ++k)
                fields[fieldName(static_cast<WorkField>(k))] =
                    kxtool::toUtf8(fieldText(r, static_cast<WorkField>(k)));
        }
    return out;
}

// changed is what run returned, refused is the count of refused records, messages is everything
// run wrote, and works holds the library's works afterwards.
struct Imported {
    bool changed;
    int refused;
    std::string messages;
    std::vector<std::map<std::string, std::string>> works;
};

Imported importWorks(const std::vector<SourceWork>& works, bool skipBad = false,
                     const char* shelf = "Romane") {
    // Each call starts from a fresh library, so no run sees the works or call numbers of another.
    Library lib = shelvesOnly();
    kxtool::RecordImport::Options options;
    // A null shelf leaves the option at its default. The refusal test uses this for a record that
    // has no call number.
    if (shelf)
        options.shelf = *kxtool::fromUtf8(shelf);
    options.skipBad = skipBad;
    kxtool::RecordImport import(options);
    std::ostringstream messages;
    const bool changed = import.run(works, lib, messages);
    return {changed, import.refused(), messages.str(), worksOf(lib)};
}

// A catalogue record as a national library gives it: ISBD punctuation, names
// entered "Nachname, Vorname" with dates, a relator for the editor, GND
// subject chains (689) that repeat a subject heading (650).
MarcRecord catalogueRecord() {
    MarcRecord r;
    r.leader = "00000nam a2200000 c 4500";
    // Leader position 18 'i' marks the record as carrying ISBD punctuation. The trailing " :", "
    // /" and "," in the subfields below show it, and the import has to strip them.
    r.leader[18] = 'i';
    // The test expects "Thomas Mann": the inverted name is turned round, and the trailing comma
    // and the $d dates are dropped.
    r.add("100", '1', ' ', {Sub{'a', "Mann, Thomas,"}, Sub{'d', "1875-1955"}, Sub{'4', "aut"}});
    // $a and $b become "Der Zauberberg. Roman". The $c statement is not taken, and $n "Bd. 2"
    // gives Band 2.
    r.add("245", '1', '0',
          {Sub{'a', "Der Zauberberg :"}, Sub{'b', "Roman /"}, Sub{'c', "Thomas Mann"},
           Sub{'n', "Bd. 2"}});
    r.add("250", ' ', ' ', {Sub{'a', "3. Aufl."}});
    // $c "[1924]" gives Jahr 1924 without the brackets; place and publisher lose their " :" and
    // ",".
    r.add("264", ' ', '1',
          {Sub{'a', "Frankfurt am Main :"}, Sub{'b', "S. Fischer,"}, Sub{'c', "[1924]"}});
    // Only 1002 reaches Seiten; the roman XII and the 21 cm are left out.
    r.add("300", ' ', ' ', {Sub{'a', "XII, 1002 S. ;"}, Sub{'c', "21 cm"}});
    // The two notes are joined with CRLF into Bemerkung, and the first loses its full stop.
    r.add("500", ' ', ' ', {Sub{'a', "Erstausgabe."}});
    r.add("500", ' ', ' ', {Sub{'a', "Mit Widmung"}});
    // Sanatorium stands in both 650 and the 689 chain but appears once in Schlagworte. The 689
    // name heading keeps its inverted form and loses its dates.
    r.add("650", ' ', '7', {Sub{'a', "Sanatorium"}, Sub{'2', "gnd"}});
    r.add("689", '0', '0', {Sub{'a', "Sanatorium"}});
    r.add("689", '0', '1', {Sub{'a', "Davos"}});
    r.add("689", '1', '0', {Sub{'a', "Mann, Thomas"}, Sub{'d', "1875-1955"}});
    // The relator decides the role. "Verfasser" makes Heine an author, while "Hrsg.", $4 edt and
    // "Herausgeber" make the other three, the corporate 710 included, editors.
    r.add("700", '1', ' ', {Sub{'a', "Heine, Heinrich,"}, Sub{'e', "Verfasser"}});
    r.add("700", '1', ' ', {Sub{'a', "Kurzke, Hermann,"}, Sub{'e', "Hrsg."}});
    r.add("700", '0', ' ', {Sub{'a', "Jan Assmann"}, Sub{'4', "edt"}});
    r.add("710", '2', ' ', {Sub{'a', "Thomas-Mann-Archiv"}, Sub{'e', "Herausgeber"}});
    // Lower-case "ly-7" comes out as LY-7 on the existing Lyrik shelf.
    r.add("852", ' ', ' ', {Sub{'h', "ly-7"}});
    // 987 $a and $b give Jahrgang 12 and Heftnummer 4.
    r.add("987", ' ', ' ', {Sub{'a', "12"}, Sub{'b', "4"}});
    return r;
}

} // namespace

TEST(MarcMapping, EachFieldComesFromItsPlace) {
    const Imported got = importWorks({kxtool::sourceOfMarc(catalogueRecord())});
    ASSERT_TRUE(got.changed) << got.messages;
    ASSERT_EQ(got.works.size(), 1u);
    const auto& w = got.works[0];
    EXPECT_EQ(w.at("Autoren"), "Thomas Mann, Heinrich Heine");
    EXPECT_EQ(w.at("Herausgeber"), "Hermann Kurzke, Jan Assmann, Thomas-Mann-Archiv");
    EXPECT_EQ(w.at("Titel"), "Der Zauberberg. Roman");
    EXPECT_EQ(w.at("Band"), "2");
    EXPECT_EQ(w.at("Jahr"), "1924");
    EXPECT_EQ(w.at("Ort"), "Frankfurt am Main");
    EXPECT_EQ(w.at("Verlag"), "S. Fischer");
    EXPECT_EQ(w.at("Auflage"), "3");
    EXPECT_EQ(w.at("Seiten"), "1002");
    EXPECT_EQ(w.at("Schlagworte"), "Sanatorium, Davos, Mann, Thomas");
    EXPECT_EQ(w.at("Bemerkung"), "Erstausgabe\r\nMit Widmung");
    EXPECT_EQ(w.at("Signatur"), "LY-7");
    EXPECT_EQ(w.at("Jahrgang"), "12");
    EXPECT_EQ(w.at("Heftnummer"), "4");
    // A record that needs no adapting yields no message at all.
    EXPECT_EQ(got.messages, "");
}

TEST(MarcMapping, YearFrom264Before260AndPlaceFrom260WithoutIt) {
    MarcRecord r;
    r.add("100", '1', ' ', {Sub{'a', "Fontane, Theodor"}});
    r.add("245", '1', '0', {Sub{'a', "Effi Briest"}});
    r.add("260", ' ', ' ', {Sub{'a', "Berlin :"}, Sub{'b', "Fontane,"}, Sub{'c', "1894"}});
    r.add("264", ' ', '1', {Sub{'c', "c1896"}});
    const Imported got = importWorks({kxtool::sourceOfMarc(r)});
    ASSERT_TRUE(got.changed) << got.messages;
    EXPECT_EQ(got.works[0].at("Jahr"), "1896");
    EXPECT_EQ(got.works[0].at("Ort"), "Berlin");
    EXPECT_EQ(got.works[0].at("Verlag"), "Fontane");
    EXPECT_EQ(got.works[0].at("Autoren"), "Theodor Fontane");
    EXPECT_EQ(got.works[0].at("Signatur"), "RO-5"); // the shelf's next number
}

// A work filled again for each record holds the texts of that record alone:
// a sparse record after a full one gives what it gives into a new work.
TEST(MarcMapping, AWorkFilledAgainHoldsOnlyTheNewRecord) {
    MarcRecord sparse;
    sparse.add("100", '1', ' ', {Sub{'a', "Fontane, Theodor"}});
    sparse.add("245", '1', '0', {Sub{'a', "Effi Briest"}});
    sparse.add("650", ' ', '7', {Sub{'a', "Ehe"}});
    SourceWork work;
    // The same SourceWork is filled three times: full, then sparse, then full again.
    kxtool::sourceOfMarc(catalogueRecord(), work);
    kxtool::sourceOfMarc(sparse, work);
    // It equals a fresh conversion of the sparse record, so none of the earlier editors, notes or
    // subjects is left behind.
    EXPECT_EQ(work.values, kxtool::sourceOfMarc(sparse).values);
    EXPECT_EQ(work[WorkField::Autoren], std::vector<std::string>{"Theodor Fontane"});
    EXPECT_TRUE(work[WorkField::Herausgeber].empty());
    kxtool::sourceOfMarc(catalogueRecord(), work);
    EXPECT_EQ(work.values, kxtool::sourceOfMarc(catalogueRecord()).values);
}

TEST(MarcMapping, DumpGivesTheRecordThatImportReadsBack) {
    WorkRecord w;
    w.clear();
    // These texts are chosen to come back unchanged through the round trip: punctuation inside the
    // title, a repeated subject and an empty middle line in the note.
    const std::map<WorkField, const char*> texts = {
        {WorkField::Autoren, "Anna Seghers, Christa Wolf"},
        {WorkField::Titel, "Das siebte Kreuz : Roman."},
        {WorkField::Jahr, "1942"},
        {WorkField::Ort, "Mexiko"},
        {WorkField::Verlag, "El libro libre"},
        {WorkField::Herausgeber, "Hans Mayer"},
        {WorkField::Schlagworte, "Exil, Exil, Widerstand"},
        {WorkField::Bemerkung, "Zeile eins.\r\n\r\nZeile drei"},
        {WorkField::Band, "1"},
        {WorkField::Auflage, "2"},
        {WorkField::Jahrgang, "5"},
        {WorkField::Heftnummer, "6"},
        {WorkField::Seiten, "480"},
        {WorkField::Signatur, "RO-3"},
    };
    for (const auto& [f, t] : texts)
        setField(w, f, *kxtool::fromUtf8(t));
    // The round trip runs from work to MARC record, to ISO 2709 bytes, back to a record, and
    // through the import into a new library.
    const MarcRecord marc = kxtool::marcOfWork(w);
    std::string iso;
    kxtool::Iso2709::write(marc, iso);
    std::string error;
    const auto back = kxtool::Iso2709::read(iso, error);
    ASSERT_TRUE(back) << error;
    // Romane's next number would be RO-5, so RO-3 coming back shows that the record's own call
    // number is taken as it stands.
    const Imported got = importWorks({kxtool::sourceOfMarc(back->at(0))});
    ASSERT_TRUE(got.changed) << got.messages;
    for (const auto& [f, t] : texts)
        EXPECT_EQ(got.works[0].at(fieldName(f)), t) << fieldName(f);
}

TEST(RecordImport, RefusesEachBrokenRule) {
    // Every case starts from the same sound record (author, title, place, publisher and year) and
    // alters one thing in it.
    const auto record = [](auto change) {
        MarcRecord r;
        r.add("100", '1', ' ', {Sub{'a', "Storm, Theodor"}});
        r.add("245", '1', '0', {Sub{'a', "Der Schimmelreiter"}});
        r.add("264", ' ', '1', {Sub{'a', "Berlin"}, Sub{'b', "Paetel"}, Sub{'c', "1888"}});
        change(r);
        return kxtool::sourceOfMarc(r);
    };
    // Returns a reference to the first subfield with this tag and code, so a case can overwrite it
    // in place. An absent subfield throws, so the test fails instead of editing nothing.
    const auto subfield = [](MarcRecord& r, const char* tag, char code) -> std::string& {
        for (auto& f : r.fields)
            if (f.tag == tag)
                for (auto& s : f.subfields)
                    if (s.code == code)
                        return s.text;
        throw std::logic_error("no such subfield");
    };
    // Each case pairs a rule with the change that breaks it and a piece of the message that must
    // name the field and the reason.
    const struct {
        const char* rule;
        std::function<void(MarcRecord&)> change;
        const char* message;
    } cases[] = {
        {"no publisher", [&](MarcRecord& r) { subfield(r, "264", 'b') = "[...]"; },
         "Verlag: refused: required: needs a letter or digit"},
        {"no author", [&](MarcRecord& r) { r.fields.erase(r.fields.begin()); },
         "Autoren: refused: required"},
        {"year too early", [&](MarcRecord& r) { subfield(r, "264", 'c') = "1650"; },
         "Jahr: refused: the year 1650; a work needs a year from 1700 to 3000"},
        {"year missing", [&](MarcRecord& r) { subfield(r, "264", 'c') = "[19--]"; },
         "Jahr: refused: empty; a work needs a year"},
        {"no plain form", [&](MarcRecord& r) { subfield(r, "245", 'a') = "Ἰλιάς"; },
         "Titel: refused: the character \"Ἰ\" (U+1F38) has no plain form"},
        {"call number form",
         [&](MarcRecord& r) {
             // RO-0 is refused as a call number although the Romane shelf exists.
             r.add("852", ' ', ' ', {Sub{'h', "RO-0"}});
         },
         "Signatur: refused: \"RO-0\" is not a call number"},
        {"no such shelf code",
         [&](MarcRecord& r) {
             // XX-1 has the form of a call number, but no shelf has that code.
             r.add("852", ' ', ' ', {Sub{'h', "XX-1"}});
         },
         "Signatur: refused: no shelf has the code \"XX\""},
    };
    for (const auto& c : cases) {
        // One record per run, so the refused count is exactly 1 and the messages begin with RECORD
        // 1 followed by the title in brackets.
        const Imported got = importWorks({record(c.change)});
        EXPECT_FALSE(got.changed) << c.rule;
        EXPECT_EQ(got.refused, 1) << c.rule;
        EXPECT_TRUE(got.works.empty()) << c.rule;
        EXPECT_NE(got.messages.find(c.message), std::string::npos) << c.rule << ":\n"
                                                                   << got.messages;
        // rfind from position 0 can only match at the start, so this checks a prefix.
        EXPECT_EQ(got.messages.rfind("RECORD 1 (", 0), 0u) << got.messages;
    }
    // Without a shelf a record without call number has nowhere to go.
    const Imported noShelf = importWorks({record([](MarcRecord&) {})}, false, nullptr);
    EXPECT_NE(noShelf.messages.find("Regal: refused: a work without a call number needs its shelf"),
              std::string::npos)
        << noShelf.messages;
    // A call number twice: the second record is refused.
    const auto twice = record([](MarcRecord& r) { r.add("852", ' ', ' ', {Sub{'h', "LY-2"}}); });
    const Imported again = importWorks({twice, twice});
    EXPECT_NE(again.messages.find("RECORD 2 (Der Schimmelreiter): Signatur: refused: \"LY-2\" is "
                                  "in use already by record 1"),
              std::string::npos)
        << again.messages;
}

TEST(RecordImport, SkipBadKeepsTheSoundRecordsAndTheirNumbers) {
    MarcRecord good, bad;
    for (MarcRecord* r : {&good, &bad}) {
        r->add("100", '1', ' ', {Sub{'a', "Storm, Theodor"}});
        r->add("245", '1', '0', {Sub{'a', r == &good ? "Immensee" : "Pole Poppenspäler"}});
        r->add("264", ' ', '1',
               {Sub{'a', "Berlin"}, Sub{'b', "Paetel"}, Sub{'c', r == &good ? "1850" : "1690"}});
    }
    // The bad record (year 1690) comes first, so it is record 1 in the messages and would take
    // RO-5 if a refused record used up a number.
    const std::vector<SourceWork> works = {kxtool::sourceOfMarc(bad), kxtool::sourceOfMarc(good)};
    // Without skipBad, one refused record stops the whole run: nothing is stored and changed is
    // false.
    const Imported strict = importWorks(works);
    EXPECT_FALSE(strict.changed);
    EXPECT_TRUE(strict.works.empty());
    // With skipBad the sound record is stored, and run reports a change.
    const Imported skipping = importWorks(works, true);
    ASSERT_TRUE(skipping.changed);
    EXPECT_EQ(skipping.refused, 1);
    ASSERT_EQ(skipping.works.size(), 1u);
    EXPECT_EQ(skipping.works[0].at("Titel"), "Immensee");
    // The refused record took no number of the shelf.
    EXPECT_EQ(skipping.works[0].at("Signatur"), "RO-5");
    EXPECT_NE(skipping.messages.find("RECORD 1 (Pole Poppenspäler): Jahr: refused: the year 1690"),
              std::string::npos)
        << skipping.messages;
    // Nothing sound: nothing to store.
    EXPECT_FALSE(importWorks({kxtool::sourceOfMarc(bad)}, true).changed);
}

TEST(RecordImport, WarnsOfEachChangeWithTheRecordAndField) {
    MarcRecord r;
    // The ł turns into l in both author and title, with one warning per field; ö and ü come
    // through unchanged.
    r.add("100", '1', ' ', {Sub{'a', "Miłosz, Czesław"}});
    r.add("245", '1', '0',
          {Sub{'a', "Zniewolony umysł, ein Buch über die Verführung des Denkens in den Jahren "
                    "nach dem Krieg"}});
    r.add("264", ' ', '1',
          {Sub{'a', "Köln ;"}, Sub{'b', "Kiepenheuer & Witsch"}, Sub{'c', "1953"}});
    const Imported got = importWorks({kxtool::sourceOfMarc(r)});
    ASSERT_TRUE(got.changed) << got.messages;
    EXPECT_EQ(got.works[0].at("Autoren"), "Czeslaw Milosz");
    EXPECT_EQ(got.works[0].at("Ort"), "Köln");
    EXPECT_EQ(got.works[0].at("Titel"),
              "Zniewolony umysl, ein Buch über die Verführung des Denkens");
    // The record is named by the first words of its title as read, still with ł, not by the
    // adapted text.
    const std::string head = "RECORD 1 (Zniewolony umysł, ein Buch): ";
    EXPECT_NE(got.messages.find(head + "Autoren: plain forms \"ł\" (U+0142) → \"l\""),
              std::string::npos)
        << got.messages;
    EXPECT_NE(got.messages.find(head + "Titel: plain forms \"ł\" (U+0142) → \"l\""),
              std::string::npos);
    // The title is longer than the field takes, so it is cut back at a word boundary, and the
    // message gives the kept and the original length in characters.
    EXPECT_NE(got.messages.find(head + "Titel: cut at a word boundary to 58 of 87 characters"),
              std::string::npos)
        << got.messages;
}

TEST(RisFormat, ReadsTheTagsOfTheTable) {
    // PY "1926///" gives 1926, and the repeated KW Macht is kept once. ET "2nd ed." gives Auflage
    // 2, and the untagged line after N1 continues that note on a new line.
    const std::string ris = "TY  - BOOK\r\n"
                            "AU  - Kafka, Franz\r\n"
                            "A1  - Max Brod\r\n"
                            "ED  - Pasley, Malcolm\r\n"
                            "TI  - Das Schloß\r\n"
                            "PY  - 1926///\r\n"
                            "CY  - München\r\n"
                            "PB  - Kurt Wolff\r\n"
                            "KW  - Macht\r\n"
                            "KW  - Bürokratie\r\n"
                            "KW  - Macht\r\n"
                            "ET  - 2nd ed.\r\n"
                            "VL  - 3\r\n"
                            "SP  - 503\r\n"
                            "N1  - Aus dem Nachlass\r\n"
                            "herausgegeben\r\n"
                            "ER  - \r\n"
                            "TY  - BOOK\r\nTI  - Der Process\r\nER  - \r\n";
    ASSERT_EQ(kxtool::detectRecordFormat(ris), kxtool::RecordFormat::Ris);
    // ER closes a record, so the text holds two works.
    const std::vector<SourceWork> works = kxtool::RisFormat::read(ris);
    ASSERT_EQ(works.size(), 2u);
    const Imported got = importWorks({works[0]});
    ASSERT_TRUE(got.changed) << got.messages;
    const auto& w = got.works[0];
    // AU is turned round from "Kafka, Franz", and A1, in plain order, is also an author.
    EXPECT_EQ(w.at("Autoren"), "Franz Kafka, Max Brod");
    EXPECT_EQ(w.at("Herausgeber"), "Malcolm Pasley");
    EXPECT_EQ(w.at("Titel"), "Das Schloß");
    EXPECT_EQ(w.at("Jahr"), "1926");
    EXPECT_EQ(w.at("Schlagworte"), "Macht, Bürokratie");
    EXPECT_EQ(w.at("Auflage"), "2");
    EXPECT_EQ(w.at("Band"), "3");
    EXPECT_EQ(w.at("Seiten"), "503");
    EXPECT_EQ(w.at("Bemerkung"), "Aus dem Nachlass\r\nherausgegeben");
    // titleWords gives the words that name a record in the messages.
    EXPECT_EQ(kxtool::RecordImport::titleWords(works[1]), "Der Process");
}

TEST(BibtexFormat, ReadsEntriesAndLatexAccents) {
    // The % line and the @string entry yield no work. Values come in braces, in quotes or bare, as
    // year shows.
    const std::string bib =
        "% exported\n"
        "@string{x = \"y\"}\n"
        "@Book{boell1953,\n"
        "  author    = {B{\\\"o}ll, Heinrich and Gro\\ss{}e, Anna and {Verlag der Autoren}},\n"
        "  editor    = \"Kie{\\ss}ling, J{\\\"u}rgen\",\n"
        "  title     = {{Und sagte kein einziges Wort} -- ein Roman},\n"
        "  year      = 1953,\n"
        "  address   = {K{\\\"o}ln},\n"
        "  publisher = {Kiepenheuer \\& Witsch},\n"
        "  keywords  = {Nachkriegszeit; Ehe, Nachkriegszeit},\n"
        "  edition   = {4},\n"
        "  volume    = {1},\n"
        "  pagetotal = {220},\n"
        "  note      = {Mit einem Nachwort von \\L{}ukasz \\'Swi\\k{e}tek},\n"
        "}\n";
    ASSERT_EQ(kxtool::detectRecordFormat(bib), kxtool::RecordFormat::Bibtex);
    std::string error;
    const std::vector<SourceWork> works = kxtool::BibtexFormat::read(bib, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(works.size(), 1u);
    const Imported got = importWorks(works);
    ASSERT_TRUE(got.changed) << got.messages;
    const auto& w = got.works[0];
    // Authors are split at "and". The braced corporate name is kept whole and not turned round,
    // and \ss{} becomes ss.
    EXPECT_EQ(w.at("Autoren"), "Heinrich Böll, Anna Grosse, Verlag der Autoren");
    EXPECT_EQ(w.at("Herausgeber"), "Jürgen Kiessling");
    // The outer braces only protect the text; "--" becomes an en dash.
    EXPECT_EQ(w.at("Titel"), "Und sagte kein einziges Wort – ein Roman");
    EXPECT_EQ(w.at("Jahr"), "1953");
    EXPECT_EQ(w.at("Ort"), "Köln");
    EXPECT_EQ(w.at("Verlag"), "Kiepenheuer & Witsch");
    // Keywords are split at both ';' and ',', and the repeat is dropped.
    EXPECT_EQ(w.at("Schlagworte"), "Nachkriegszeit, Ehe");
    // The Polish letters written with \L, \' and \k end up as plain L, S and e.
    EXPECT_EQ(w.at("Bemerkung"), "Mit einem Nachwort von Lukasz Swietek");
    // fromLatex itself yields accented letters, turning \v, \aa and \c into Š, å and ç.
    EXPECT_EQ(kxtool::BibtexFormat::fromLatex("\\v{S}koda {\\aa}r \\c{c}a"), "Škoda år ça");

    // Cut short anywhere, even behind a backslash: an error, never a read past the end.
    for (const char* cut : {"@book{key, title = {open", "@book{key, title = \"x\\",
                            "@book{key, title = \"x\\\"", "@book{key, title"}) {
        // error is cleared so that each truncated input has to set it anew.
        error.clear();
        kxtool::BibtexFormat::read(cut, error);
        EXPECT_NE(error, "") << cut;
    }
}

TEST(RecordFormat, IsRecognisedByTheFirstBytes) {
    std::string iso;
    // A real ISO 2709 record written from catalogueRecord is one of the samples.
    kxtool::Iso2709::write(catalogueRecord(), iso);
    const struct {
        std::string text;
        kxtool::RecordFormat format;
    } cases[] = {
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><collection/>", kxtool::RecordFormat::MarcXml},
        {"  <record xmlns=\"http://www.loc.gov/MARC21/slim\"/>", kxtool::RecordFormat::MarcXml},
        {iso, kxtool::RecordFormat::Marc},
        {"\r\nTY  - BOOK\r\nER  - \r\n", kxtool::RecordFormat::Ris},
        {"@book{k, title={T}}", kxtool::RecordFormat::Bibtex},
        {"Autoren,Titel,Jahr\r\n", kxtool::RecordFormat::Csv},
        {"12345,Titel\r\n", kxtool::RecordFormat::Csv},
    };
    // A leading byte order mark, whitespace or CRLF does not hide the format, and a CSV is
    // recognised whether it starts with a header or with a number.
    for (const auto& c : cases)
        EXPECT_EQ(kxtool::detectRecordFormat(c.text), c.format) << c.text;
}

TEST(Iso2709, DamagedRecordsAreRefused) {
    std::string iso;
    kxtool::Iso2709::write(catalogueRecord(), iso);
    std::string error;
    // Cutting off the last ten bytes makes the record shorter than its leader claims; the error
    // names record 1.
    EXPECT_FALSE(kxtool::Iso2709::read(iso.substr(0, iso.size() - 10), error));
    EXPECT_NE(error.find("record 1"), std::string::npos);
    std::string bent = iso;
    // The 24-byte leader is followed by directory entries of a 3-digit tag and then a 4-digit
    // length, so this overwrites the first field's length with 9999, which points past the data.
    bent.replace(24 + 3, 4, "9999"); // the first field's length
    error.clear();
    EXPECT_FALSE(kxtool::Iso2709::read(bent, error));
    EXPECT_NE(error.find("directory"), std::string::npos);
    // Records placed back to back are read one after another.
    const auto twice = kxtool::Iso2709::read(iso + iso, error);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->size(), 2u);
}
