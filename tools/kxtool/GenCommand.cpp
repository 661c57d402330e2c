// kxtool gen: a library of German-looking works, made through the program's
// own path (assignSignatur, storeWork) and saved as a pair.
#include "tools/kxtool/CommandLine.h"
#include "tools/kxtool/ToolSupport.h"

#include "core/Signatur.h"
#include "storage/LibraryFiles.h"

#include <ostream>

namespace kxtool {
namespace {

// splitmix64: the same seed gives the same library on every machine.
class Random {
public:
    // The seed is the whole state, so two generators made with the same seed give the same
    // sequence of next() values.
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    // Each call moves the state by a fixed step and mixes the result with xor-shifts and
    // multiplications. Every draw changes all the draws after it, so adding, removing or
    // reordering a draw anywhere in the generator changes every later text for the same seed.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives a value in [0, n) as the remainder of one draw; n must be above zero. For example, a
    // draw of 12345 with n = 100 gives 45.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // below(100) gives 0 to 99, so chance(30) is true for 0 to 29, about 30 times in 100. It uses
    // up one draw even when the caller ignores the result.
    bool chance(int percent) { return below(100) < percent; }
    // N comes from the array type, so an entry added to a list needs no count kept in step. It
    // does change which entry a given draw picks from that list.
    template <std::size_t N> const char* pick(const char* const (&list)[N]) {
        return list[below(static_cast<int>(N))];
    }

private:
    // Changed only by next().
    std::uint64_t m_state;
};

// Texts in Windows-1252: \xE4 ä, \xF6 ö, \xFC ü, \xDF ß, \xC4 Ä, \xD6 Ö, \xDC Ü.
// Names, places, publishers, keywords and shelf names keep to the characters
// their fields accept when typed (no ß, no digits), so a generated library
// passes the window's input checks; titles and remarks may hold any text.
const char* const kFirstNames[] = {"J\xFCrgen", "K\xE4the", "G\xFCnter", "B\xE4rbel", "J\xF6rg",
                                   "Renate",    "Anna",     "Hans",      "Ute",       "Wolfgang",
                                   "Sabine",    "Klaus",    "Mareike",   "Friedrich", "Lotte",
                                   "Dieter",    "Ingrid",   "Sm\xE4la",  "\xD6mer",   "Elke"};
// A hex escape takes every hex digit that follows it, so "\xE4fer" would read the escape as
// \xE4fe. Where an escape is followed by a letter a to f, the literal is split in two, and the
// halves are joined again at compile time.
const char* const kLastNames[] = {"M\xFCller",
                                  "Weiss",
                                  ("Sch\xE4"
                                   "fer"),
                                  "B\xF6hm",
                                  "K\xF6hler",
                                  "Grossmann",
                                  "Hoffmann",
                                  "Schulz",
                                  "Kr\xFCger",
                                  "J\xE4ger",
                                  "Lehmann",
                                  "Fuchs",
                                  "Zimmermann",
                                  "Bachmann",
                                  "\xD6ttinger",
                                  "D\xFCrr",
                                  "Haas",
                                  "Sauerbruch",
                                  "Kleinschmidt",
                                  "Voss"};
// Joined with a space to an entry of kTitleEnds to make a title.
const char* const kTitleStarts[] = {"Die Geschichte der",
                                    ("\xDC"
                                     "ber die"),
                                    "Handbuch der",
                                    "Einf\xFChrung in die",
                                    "Briefe an die",
                                    "Studien zur",
                                    "Die Kunst der",
                                    "Grundz\xFCge der",
                                    "Abri\xDF der",
                                    "Erinnerungen an die"};
const char* const kTitleEnds[] = {"Stadtbaukunst",
                                  "M\xFChlen am Rhein",
                                  ("Gr\xE4"
                                   "ber Thrakiens"),
                                  "Seefahrt",
                                  "Orgelbauer",
                                  ("K\xFC"
                                   "chenkr\xE4uter"),
                                  ("Stra\xDF"
                                   "enbahnen"),
                                  "B\xFCrgerh\xE4user",
                                  "Vogelwelt",
                                  "\xC4lteren Malerei",
                                  "Uhrmacherei",
                                  ("Fl\xF6\xDF"
                                   "erei")};
// Used for Ort, and filled up to the field's width for full works.
const char* const kPlaces[] = {"M\xFCnchen",
                               "K\xF6ln",
                               "D\xFCsseldorf",
                               "W\xFCrzburg",
                               ("L\xFC"
                                "beck"),
                               "G\xF6ttingen",
                               ("T\xFC"
                                "bingen"),
                               "Berlin",
                               "Hamburg",
                               "Stuttgart",
                               "N\xFCrnberg",
                               ("Osnabr\xFC"
                                "ck")};
const char* const kPublishers[] = {"Verlag Gr\xFCnwald",
                                   "H\xF6rbach & S\xF6hne",
                                   "Edition Lindenhof",
                                   "Ammerseer Verlagshaus",
                                   "Buchverlag Sp\xE4th",
                                   "Wiesengrund Verlag",
                                   "Kr\xE4mer & Co.",
                                   ("Br\xFC"
                                    "ckenverlag"),
                                   "Neue Druckerei Ahlen"};
const char* const kKeywords[] = {"Geschichte",
                                 "B\xFCrgertum",
                                 ("St\xE4"
                                  "dtebau"),
                                 "Architektur",
                                 "Naturkunde",
                                 "Musik",
                                 "Reisen",
                                 "Philosophie",
                                 "Malerei",
                                 "Handwerk",
                                 "Eisenbahn",
                                 "Kochkunst",
                                 "Lyrik",
                                 "Briefe",
                                 "M\xE4rchen"};
// Remarks may span lines with "\r\n"; they go into Bemerkung, which takes any text.
const char* const kRemarks[] = {"Erstausgabe.\r\nMit Widmung des Verfassers.",
                                ("Einband leicht besch\xE4"
                                 "digt."),
                                "Aus dem Nachla\xDF von Frau Dr. Kr\xFCger.",
                                "Mit zahlreichen Abbildungen.\r\nKarten fehlen.",
                                ("Geschenk der Stadtb\xFC"
                                 "cherei.")};
// The words fillTo appends; there are no digits, so padded name fields keep to the characters they
// accept.
const char* const kFiller[] = {"und",
                               "der",
                               "die",
                               "neue",
                               "alte",
                               ("s\xFC"
                                "dliche"),
                               ("sch\xF6"
                                "ne"),
                               "Zeit",
                               "Welt",
                               "Rhein",
                               "K\xFCste",
                               "Stadt"};

// The name and two-letter code of one of the first kShelfSeeds shelves.
struct ShelfSeed {
    const char* name;
    const char* code;
};
// Shelf i takes entry i % kShelfSeeds; from the thirteenth shelf on, genLibrary adds a number to
// the name and draws a new code.
const ShelfSeed kShelves[] = {{"Romane", "RO"},
                              {("Sachb\xFC"
                                "cher"),
                               "SB"},
                              {"Zeitschriften", "ZS"},
                              {"Lyrik", "LY"},
                              {"Kunst und Architektur", "KA"},
                              {"Geschichte", "GE"},
                              {"Naturwissenschaften", "NW"},
                              {("Kinderb\xFC"
                                "cher"),
                               "KI"},
                              {"Reisef\xFChrer", "RF"},
                              {"Philosophie", "PH"},
                              {"Musik", "MU"},
                              {("W\xF6rterb\xFC"
                                "cher"),
                               "WB"}};
constexpr int kShelfSeeds = sizeof kShelves / sizeof kShelves[0];
// The count of two-letter codes AA to ZZ. The seed codes are distinct codes among them, so up to
// this many shelves every shelf can get a code of its own.
constexpr int kMaxGenShelves = 26 * 26;

// Adds words until the text has exactly `length` characters.
std::string fillTo(std::string text, std::size_t length, Random& rnd) {
    // Appends a space and a filler word until the text is at least `length` long. A longer text,
    // or a last word that runs over, is cut by resize.
    while (text.size() < length) {
        text += ' ';
        text += rnd.pick(kFiller);
    }
    text.resize(length);
    // A cut that ends on a space keeps the length but ends in '.'. For example, "Berlin" filled to
    // 11 becomes "Berlin und der", is cut to "Berlin und " and ends as "Berlin und.".
    if (text.back() == ' ')
        text.back() = '.';
    return text;
}

// Joins up to `count` names with ", " and stops at the first name that would pass `width`. It may
// therefore return fewer names, or an empty string. The draws for a name that does not fit are
// still used up.
std::string names(Random& rnd, int count, std::size_t width) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        // One draw per statement: in one expression the compiler would choose
        // their order, and the same seed would give other names with another
        // compiler. The last name is drawn first, as in the libraries made so far.
        const char* last = rnd.pick(kLastNames);
        std::string name = std::string(rnd.pick(kFirstNames)) + " " + last;
        // The two characters of ", " are counted even before the first name, so the first name
        // must fit in width - 2.
        if (out.size() + 2 + name.size() > width)
            break;
        if (!out.empty())
            out += ", ";
        out += name;
    }
    return out;
}

// Inclusive on both ends: number(rnd, 1700, 2024) draws below(325) and gives 1700 to 2024.
std::string number(Random& rnd, int min, int max) {
    return std::to_string(min + rnd.below(max - min + 1));
}

// Fields are set in a fixed order, and each random choice is one draw, so the same index and
// generator state always give the same record.
katalox::WorkRecord makeWork(Random& rnd, int index) {
    using katalox::WorkField;
    katalox::WorkRecord r;
    // Fields that are not set below stay as clear() leaves them.
    r.clear();
    // Works 7, 17, 27 and so on fill each text field up to mostCharacters and put five-digit
    // values in the number fields, so the longest texts the fields accept get stored and saved.
    const bool full = index % 10 == 7; // some works fill their fields completely
    const auto set = [&r](WorkField f, const std::string& text) { katalox::setField(r, f, text); };

    using katalox::mostCharacters;
    const std::size_t nameWidth = mostCharacters(WorkField::Autoren);
    set(WorkField::Autoren, full ? fillTo(names(rnd, 3, nameWidth), nameWidth, rnd)
                                 : names(rnd, 1 + rnd.below(3), nameWidth));
    const char* titleEnd = rnd.pick(kTitleEnds); // drawn first, as in names()
    std::string titel = std::string(rnd.pick(kTitleStarts)) + " " + titleEnd;
    set(WorkField::Titel, full ? fillTo(titel, mostCharacters(WorkField::Titel), rnd) : titel);
    set(WorkField::Jahr, number(rnd, 1700, 2024));
    set(WorkField::Ort,
        full ? fillTo(rnd.pick(kPlaces), mostCharacters(WorkField::Ort), rnd) : rnd.pick(kPlaces));
    set(WorkField::Verlag,
        full ? fillTo(rnd.pick(kPublishers), mostCharacters(WorkField::Verlag), rnd)
             : rnd.pick(kPublishers));
    // `full ||` short-circuits, so a full work draws no chance() here. Full and short works
    // therefore use different numbers of draws.
    if (full || rnd.chance(30)) {
        const std::size_t width = mostCharacters(WorkField::Herausgeber);
        set(WorkField::Herausgeber,
            full ? fillTo(names(rnd, 3, width), width, rnd) : names(rnd, 1 + rnd.below(2), width));
    }
    // One to four keywords drawn independently, so the same keyword may appear twice.
    std::string keywords;
    for (int k = 1 + rnd.below(4); k > 0; --k)
        keywords += (keywords.empty() ? "" : ", ") + std::string(rnd.pick(kKeywords));
    set(WorkField::Schlagworte,
        full ? fillTo(keywords, mostCharacters(WorkField::Schlagworte), rnd) : keywords);
    // A full remark ends its picked text with "\r\n" before filling, so the filler words start on
    // a new line.
    if (full)
        set(WorkField::Bemerkung, fillTo(std::string(rnd.pick(kRemarks)) + "\r\n",
                                         mostCharacters(WorkField::Bemerkung), rnd));
    else if (rnd.chance(40))
        set(WorkField::Bemerkung, rnd.pick(kRemarks));
    if (full || rnd.chance(25))
        set(WorkField::Band, full ? "12345" : number(rnd, 1, 12));
    set(WorkField::Auflage, full ? "99999" : number(rnd, 1, 9));
    // Jahrgang and Heftnummer are set together or not at all.
    if (full || rnd.chance(20)) {
        set(WorkField::Jahrgang, full ? "19991" : number(rnd, 1, 120));
        set(WorkField::Heftnummer, full ? "88888" : number(rnd, 1, 52));
    }
    set(WorkField::Seiten, full ? "77777" : number(rnd, 24, 1200));
    return r;
}

// Two letters not yet used, in the order AA, AB, ...
std::string freeCode(const katalox::ShelfList& shelves, int& next) {
    for (;; ++next) {
        std::string code{static_cast<char>('A' + next / 26), static_cast<char>('A' + next % 26)};
        if (!shelves.shelfExists("", code)) {
            ++next;
            return code;
        }
    }
}

constexpr Option kOptions[] = {
    {"seed", "S",
     "the seed of the generated texts (default 1): the same seed gives the same bytes"},
    {"shelves", "K", "the number of shelves, 0 to 676 (default 6)"},
    {"force", "", "replace an existing library"},
};

} // namespace

// Uses the real file system; genLibrary takes any FileSystem, so it can run against another one.
int runGen(const CommandLine& line, Io& io) {
    katalox::PosixFileSystem fs;
    return genLibrary(line, fs, io);
}

// Checks all options first, then builds the whole library in memory, and only then locks and
// writes. A generation failure therefore leaves the files untouched.
int genLibrary(const CommandLine& line, katalox::FileSystem& fs, Io& io) {
    using namespace katalox;
    std::uint64_t seed = 1;
    int shelfCount = 6;
    if (const std::string* text = line.value("seed")) {
        // Capped at INT64_MAX so the value fits the signed result of parseNumber. The cast to
        // unsigned keeps it unchanged.
        const auto value = parseNumber(*text, 0, INT64_MAX);
        if (!value)
            return wrongUsage(io, "gen",
                              "--seed needs a whole number, not \"" + printable(*text) + "\"");
        seed = static_cast<std::uint64_t>(*value);
    }
    if (const std::string* text = line.value("shelves")) {
        const auto value = parseNumber(*text, 0, kMaxGenShelves);
        if (!value)
            return wrongUsage(io, "gen",
                              "--shelves needs a number from 0 to " +
                                  std::to_string(kMaxGenShelves) + ", not \"" + printable(*text) +
                                  "\"");
        shelfCount = static_cast<int>(*value);
    }
    // Operand 0 is the work count N, and operand 1 is the output path.
    const auto n = parseNumber(line.operand(0), 0, Catalogue::kMaxWorks);
    if (!n)
        return wrongUsage(io, "gen",
                          "N must be a number from 0 to " + std::to_string(Catalogue::kMaxWorks) +
                              ", not \"" + printable(line.operand(0)) + "\"");
    const int works = static_cast<int>(*n);
    // Each work draws rnd.below(shelfCount), and below(0) would divide by zero.
    if (works > 0 && shelfCount == 0)
        return wrongUsage(io, "gen", "works need at least one shelf (--shelves)");
    const std::string& out = line.operand(1);

    // Shelves use no draws, and each work uses exactly one draw for its shelf whatever the shelf
    // count. A seed therefore gives the same work texts for any --shelves value; only the shelves
    // they land on change.
    Random rnd(seed);
    Library library;
    library.catalogue.newCatalogue();
    library.shelves.newShelfList();
    std::vector<std::string> shelfNames;
    int nextCode = 0;
    // Shelf 12 is "Romane 2", because 12 / 12 + 1 = 2, with a code from freeCode. Shelf 24 is
    // "Romane 3".
    for (int i = 0; i < shelfCount; ++i) {
        const ShelfSeed& s = kShelves[i % kShelfSeeds];
        std::string name = s.name;
        std::string code = s.code;
        if (i >= kShelfSeeds) {
            name += ' ';
            name += std::to_string(i / kShelfSeeds + 1);
            code = freeCode(library.shelves, nextCode);
        }
        if (library.shelves.insertShelf(makeShelf(name, code)) != Status::Ok)
            return fail(io, "cannot add the shelf \"" + toUtf8(name) + "\"");
        shelfNames.push_back(name);
    }
    for (int i = 0; i < works; ++i) {
        WorkRecord r = makeWork(rnd, i);
        // The shelf is drawn after the work, so this draw never changes the texts of the same
        // work.
        const std::string& shelf = shelfNames[static_cast<std::size_t>(rnd.below(shelfCount))];
        // The call number is assigned from the shelf, as the program assigns it. It fails once
        // that shelf has none left.
        if (!assignSignatur(r, shelf, library.shelves))
            return fail(io, "shelf \"" + toUtf8(shelf) + "\" has no more call numbers");
        // Each work is marked new just before it is stored. A refused work ends the command before
        // any file is touched.
        library.catalogue.markNewWork();
        if (library.catalogue.storeWork(r) != Status::Ok)
            return fail(io, "the catalogue refused work " + std::to_string(i + 1));
    }

    // Held from before the files are looked at until they are saved.
    const LibraryLock lock = LibraryLock::take(out, fs);
    if (lock.state() == LibraryLock::State::Busy)
        return inUse(io, out, lock.holder());
    // Without --force, an existing library at `out` ends the command before anything is written.
    if (!line.has("force") && refuseExistingLibrary(out, fs, io))
        return kExitFailure;
    const std::string shelvesPath = shelvesFileNameFor(out);
    const LibrarySaveResult saved = saveLibraryFiles(library, out, shelvesPath, fs, &lock);
    if (!saved)
        return fail(io, saveFailureText(saved, out, shelvesPath, fs));
    // Reports the counts of the library as saved.
    io.out << out << ": " << library.catalogue.cataloguePosition().count << " works, "
           << shelvesPath << ": " << library.shelves.shelfCount() << " shelves\n";
    return 0;
}

// A const object at namespace scope has internal linkage; declaring it extern first lets other
// files refer to genCommand.
extern const Command genCommand;
const Command genCommand{
    "gen",
    "N OUT.KXB",
    "make a library of generated works",
    "Makes a library of N generated works (0 to 16379) on K shelves the way the\n"
    "program does and saves it as OUT.KXB and its shelves file. An existing\n"
    "library is replaced only with --force.",
    kOptions,
    2,
    2,
    runGen,
};

} // namespace kxtool
