// Imports the input as a CSV the way `kxtool import` does. The first byte picks
// the options: bit 0 adds to a small library (else a new library is made), bits
// 1-2 the encoding (detected, UTF-8, Windows-1252), bits 3-4 the delimiter
// (detected, comma, semicolon), bit 5 --spreadsheet, bits 6-7 the size of the
// pieces the text is read in a second time (1 or 2 bytes, 3 to 66 bytes as
// the last byte says, or half the text); the rest is the CSV text.
//
// Whatever it reads, an accepted import must give a sound library whose every
// work meets the window's rules, and a refused one must leave the library as
// it was and say why. Read in pieces, the text gives the same result, errors
// and library as read whole.
#include "fuzz/ImportFuzzSupport.h"
#include "storage/LibraryFiles.h"
#include "tests/support/MemoryFileSystem.h"
#include "tools/kxtool/CsvImport.h"
#include "tools/kxtool/ToolSupport.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

using namespace katalox;
using katalox::fuzz::baseLibrary;
using katalox::fuzz::require;
using katalox::fuzz::requireSavedPairSound;
using katalox::fuzz::requireWindowRules;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const std::string_view csv(reinterpret_cast<const char*>(data + 1), size - 1);

    kxtool::CsvImport::Options options;
    const bool adding = flags & 1;
    options.mode = adding ? kxtool::CsvImport::Mode::AddWorks : kxtool::CsvImport::Mode::NewLibrary;
    if (const int e = (flags >> 1) & 3; e != 0)
        options.encoding = e == 1 ? kxtool::TextEncoding::Utf8 : kxtool::TextEncoding::Windows1252;
    if (const int d = (flags >> 3) & 3; d != 0)
        options.delimiter = d == 1 ? ',' : ';';
    options.spreadsheet = (flags & 0x20) != 0;

    Library library;
    if (adding)
        library = baseLibrary();
    const std::string worksBefore = writeCollection(library.catalogue.collection());
    const std::string shelvesBefore = writeCollection(library.shelves.collection());

    kxtool::CsvImport import(options);
    Library inPieces;
    if (adding)
        inPieces = baseLibrary();
    const bool accepted = import.run(csv, library);
    {
        const std::size_t pieces[] = {1, 2, 3 + data[size - 1] % 64u, 1 + csv.size() / 2};
        kxtool::TextPieces source(csv, pieces[flags >> 6]);
        kxtool::CsvImport again(options);
        require(again.run(source, inPieces) == accepted);
        require(again.encoding() == import.encoding() && again.delimiter() == import.delimiter());
        require(again.errorCount() == import.errorCount());
        require(again.errors().size() == import.errors().size());
        for (std::size_t i = 0; i < import.errors().size(); ++i) {
            const kxtool::CsvImport::Error &a = import.errors()[i], &b = again.errors()[i];
            require(a.line == b.line && a.column == b.column && a.reason == b.reason);
        }
        require(writeCollection(inPieces.catalogue.collection()) ==
                writeCollection(library.catalogue.collection()));
        require(writeCollection(inPieces.shelves.collection()) ==
                writeCollection(library.shelves.collection()));
    }
    if (!accepted) {
        require(import.errorCount() >= 1);
        require(!import.errors().empty());
        require(import.errors().size() <= kxtool::CsvImport::kMaxReportedErrors);
        require(import.errors().size() == import.errorCount() ||
                import.errors().size() == kxtool::CsvImport::kMaxReportedErrors);
        for (const kxtool::CsvImport::Error& e : import.errors())
            require(e.line >= 1 && !e.reason.empty());
        require(writeCollection(library.catalogue.collection()) == worksBefore);
        require(writeCollection(library.shelves.collection()) == shelvesBefore);
        return 0;
    }

    require(import.errorCount() == 0);
    const PackedCollection* works = library.catalogue.collection();
    require(works != nullptr && library.shelves.collection() != nullptr);
    require(works->count() == (adding ? 3 : 0) + import.worksAdded());
    for (const std::string_view entry : *works)
        requireWindowRules(entry);

    requireSavedPairSound(library);
    return 0;
}
