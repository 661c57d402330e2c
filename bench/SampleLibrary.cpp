/*
 * Builds a deterministic sample library: twenty shelves, then works drawn from fixed word pools
 * with a seeded generator until the catalogue is full. Each work is stored through the ordinary
 * shelf and catalogue operations. openSampleLibrary then writes the catalogue in its file format
 * and reads it back from one buffer, so the works lie in that buffer as they do after a file is
 * opened. Any failing step aborts the process.
 */
#include "bench/SampleLibrary.h"

#include "core/Signatur.h"
#include "storage/CollectionFormat.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace katalox::bench {
namespace {

constexpr std::array kSurnames = {
    "Mann",          "Goethe", "Schiller", "Fontane", "Kafka",  "Rilke",    "Hesse",   "Brecht",
    "Lessing",       "Kleist", "Heine",    "Storm",   "Keller", "Busch",    "Grass",   "B\xF6ll",
    "Frisch",        "Zweig",  "Musil",    "Roth",    "Walser", "Lenz",     "Seghers", "Wolf",
    "D\xFCrrenmatt", "Benn",   "Trakl",    "Eich",    "Celan",  "Bachmann", "Handke",  "Jelinek",
    "M\xFCller",     "Meier",  "Schulz",   "Huber",   "Becker", "Wagner",   "Koch",    "Richter",
};
constexpr std::array kWords = {
    "Der",        "Die",   "Das",      "Zauberberg",  "Reise",  "Nacht",   "Tag",      "Garten",
    "Haus",       "Stadt", "Land",     "Meer",        "Wald",   "Briefe",  "Gedichte", "Roman",
    "Geschichte", "Leben", "Tod",      "Liebe",       "Krieg",  "Frieden", "und",      "im",
    "am",         "vom",   "\xC4rzte", "Fr\xFChling", "Sommer", "Herbst",  "Winter",   "Zeit",
};
constexpr std::array kPublishers = {"Fischer", "Suhrkamp", "Hanser", "Rowohlt", "Insel",
                                    "Reclam",  "Cotta",    "dtv",    "Aufbau",  "Kiepenheuer"};
constexpr std::array kKeywords = {"Lyrik",   "Drama",   "Roman",    "Klassik",   "Moderne",
                                  "Reise",   "Briefe",  "Essay",    "Biografie", "Geschichte",
                                  "Natur",   "Kunst",   "Musik",    "Medizin",   "\xC4rzte",
                                  "Politik", "Technik", "Religion", "Recht",     "Sprache"};
// Pairs of shelf name and code. The first, Romane with code RO, is the shelf the fill favours and
// the one the sample criteria name.
constexpr std::array<std::array<const char*, 2>, 20> kShelves = {{
    {"Romane", "RO"},        {"Lyrik", "LY"},      {"Dramen", "DR"},  {"Essays", "ES"},
    {"Biografien", "BI"},    {"Geschichte", "GE"}, {"Kunst", "KU"},   {"Musik", "MU"},
    {"Medizin", "ME"},       {"Politik", "PO"},    {"Technik", "TE"}, {"Religion", "RE"},
    {"Recht", "RC"},         {"Sprache", "SP"},    {"Natur", "NA"},   {"Reisen", "RS"},
    {"Zeitschriften", "ZS"}, {"Kinder", "KI"},     {"Lexika", "LX"},  {"Keller", "KE"},
}};

template <typename Pool> const char* pick(std::mt19937& rng, const Pool& pool) {
    // Draws a uniform index from 0 to size - 1; every pool here is non-empty.
    return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
}

// A comma-separated list of one to `most` distinct-ish names from a pool.
template <typename Pool>
std::string list(std::mt19937& rng, const Pool& pool, int most, const char* separator = ", ") {
    // Picks between 1 and most entries, each drawn independently, so a name can repeat within one
    // list.
    const int n = std::uniform_int_distribution<int>(1, most)(rng);
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            s += separator;
        s += pick(rng, pool);
    }
    return s;
}

// Every figure stands on the sample library: a step that fails stops the run.
void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "sample library: %s failed\n", what);
        std::abort();
    }
}

} // namespace

void fillSampleLibrary(Library& library) {
    library.catalogue.newCatalogue();
    library.shelves.newShelfList();
    for (const auto& [name, code] : kShelves)
        require(library.shelves.insertShelf(makeShelf(name, code)) == Status::Ok, "a new shelf");
    // The fixed seed makes every run build the same works. Adding, removing or reordering any draw
    // changes every work after it, and with it the figures that depend on the sample names.
    std::mt19937 rng(4711);
    WorkRecord r;
    // Works are added until the catalogue's count reaches its maximum; r is cleared each time
    // because it is reused.
    while (library.catalogue.cataloguePosition().count < Catalogue::kMaxWorks) {
        r.clear();
        setField(r, WorkField::Autoren, list(rng, kSurnames, 3));
        setField(r, WorkField::Titel, list(rng, kWords, 5, " "));
        setField(r, WorkField::Jahr,
                 std::to_string(std::uniform_int_distribution<int>(1750, 2020)(rng)));
        setField(r, WorkField::Ort, "Berlin");
        setField(r, WorkField::Verlag, pick(rng, kPublishers));
        // rng() % 4 == 0 gives an editor to about one work in four.
        if (rng() % 4 == 0)
            setField(r, WorkField::Herausgeber, list(rng, kSurnames, 2));
        setField(r, WorkField::Schlagworte, list(rng, kKeywords, 4));
        setField(r, WorkField::Seiten, std::to_string(rng() % 900 + 50));
        // Every third work stands on the first shelf, so a shelf search finds many.
        const auto& shelf = rng() % 3 == 0 ? kShelves[0] : kShelves[1 + rng() % 19];
        // The other works draw a shelf with 1 + rng() % 19, an index from 1 to 19. A work whose
        // call number cannot be assigned stops the run.
        require(assignSignatur(r, shelf[0], library.shelves).has_value(), "a call number");
        // Each work is marked new before it is stored.
        library.catalogue.markNewWork();
        require(library.catalogue.storeWork(r) == Status::Ok, "storing a work");
    }
}

void openSampleLibrary(Library& library) {
    fillSampleLibrary(library);
    const std::string file = writeCollection(library.catalogue.collection());
    // The bytes are copied into a shared buffer because file ends with this function, while the
    // works read from it must outlast it. The buffer is handed to buildCollection together with
    // the image.
    const std::shared_ptr<char[]> bytes(new char[file.size()]);
    std::memcpy(bytes.get(), file.data(), file.size());
    CollectionImage image;
    require(readCollection({bytes.get(), file.size()}, CollectionKind::Works, image),
            "reading the works file");
    library.catalogue.adopt(buildCollection(std::move(image), bytes));
}

} // namespace katalox::bench
