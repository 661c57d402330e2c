// Imports the input as catalogue records the way `kxtool import --add` does,
// without YAZ: the first byte picks the reader (0 ISO 2709 in UTF-8, 1 RIS,
// 2 BibTeX, 3 recognised from the content; bit 4 MARCXML through
// MarcXmlReader, bit 5 with the text fed in pieces of 1 to 8 bytes as given
// by bits 5-7), bit 2 --skip-bad and bit 3 a shelf for records without call
// number; the rest is the text.
//
// Whatever it reads, the readers stay within their input, an accepted import
// gives a sound library whose every work meets the window's rules, and a
// refused one leaves the library as it was and says why, one line a reason.
// The MARCXML reader gives the same records whole or in pieces, or refuses
// both in one line, and each record comes back the same through the ISO 2709
// that kxtool-marc hands kxtool.
#include "fuzz/ImportFuzzSupport.h"
#include "storage/LibraryFiles.h"
#include "tests/support/MemoryFileSystem.h"
#include "tools/kxtool/BibtexFormat.h"
#include "tools/kxtool/FieldFit.h"
#include "tools/kxtool/MarcRecord.h"
#include "tools/kxtool/MarcXmlReader.h"
#include "tools/kxtool/RecordFormat.h"
#include "tools/kxtool/RecordImport.h"
#include "tools/kxtool/RisFormat.h"
#include "tools/kxtool/ToolSupport.h"

#include <cstdint>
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
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // Each text fitted to each field: within the width, or refused with a reason.
    for (int k = 0; k + 1 < kWorkFieldCount; ++k) {
        const auto f = static_cast<WorkField>(k);
        const kxtool::FittedText fitted = kxtool::fitToField(text, f);
        if (fitted.refusal.empty())
            require(fitted.text.size() <= mostCharacters(f));
    }

    kxtool::RecordFormat format = kxtool::detectRecordFormat(text);
    switch ((flags & 16) ? 4 : flags & 3) {
    case 4:
        format = kxtool::RecordFormat::MarcXml;
        break;
    case 0:
        format = kxtool::RecordFormat::Marc;
        break;
    case 1:
        format = kxtool::RecordFormat::Ris;
        break;
    case 2:
        format = kxtool::RecordFormat::Bibtex;
        break;
    default:
        break;
    }
    std::vector<kxtool::SourceWork> works;
    std::string error;
    if (format == kxtool::RecordFormat::MarcXml) {
        std::vector<kxtool::MarcRecord> whole;
        const bool read = kxtool::MarcXmlReader::read(
            text, [&](const kxtool::MarcRecord& r) { whole.push_back(r); }, error);
        require(read == error.empty() && error.find('\n') == std::string::npos);
        require(read || error.rfind("not MARCXML: ", 0) == 0 ||
                (error.rfind("record ", 0) == 0 &&
                 error.find(" is not a MARCXML record: ") != std::string::npos));
        // In pieces: the same records, or the same refusal.
        std::vector<kxtool::MarcRecord> pieces;
        kxtool::MarcXmlReader reader([&](const kxtool::MarcRecord& r) { pieces.push_back(r); });
        const std::size_t piece = 1 + (flags >> 5);
        bool ok = true;
        for (std::size_t at = 0; ok && at < text.size(); at += piece)
            ok = reader.feed(text.substr(at, piece));
        ok = ok && reader.finish();
        // libxml2 may find a broken text at another place when it has more of it
        // at once, so only what the reader itself finds must read the same.
        require(ok == read &&
                (read || reader.error() == error || reader.error().rfind("not MARCXML: ", 0) == 0 ||
                 error.rfind("not MARCXML: ", 0) == 0));
        require(!read || pieces.size() == whole.size());
        // Through ISO 2709 as kxtool-marc hands the records on.
        for (std::size_t i = 0; read && i < whole.size(); ++i) {
            require(pieces[i].leader == whole[i].leader &&
                    pieces[i].fields.size() == whole[i].fields.size());
            std::string iso;
            if (!kxtool::Iso2709::write(whole[i], iso))
                continue; // too long for ISO 2709: kxtool-marc says so
            const auto back = kxtool::Iso2709::read(iso, error);
            require(back && back->size() == 1);
            const kxtool::MarcRecord& b = back->front();
            require(b.fields.size() == whole[i].fields.size());
            for (std::size_t k = 0; k < b.fields.size(); ++k) {
                const kxtool::MarcRecord::Field& f = whole[i].fields[k];
                require(b.fields[k].tag == f.tag && b.fields[k].data == f.data &&
                        b.fields[k].ind1 == f.ind1 && b.fields[k].ind2 == f.ind2 &&
                        b.fields[k].subfields.size() == f.subfields.size());
                for (std::size_t j = 0; j < f.subfields.size(); ++j)
                    require(b.fields[k].subfields[j].code == f.subfields[j].code &&
                            b.fields[k].subfields[j].text == f.subfields[j].text &&
                            pieces[i].fields[k].subfields[j].text == f.subfields[j].text);
            }
        }
        if (!read)
            return 0;
        for (const kxtool::MarcRecord& r : whole)
            works.push_back(kxtool::sourceOfMarc(r));
    } else if (format == kxtool::RecordFormat::Marc) {
        // The UTF-8 ISO 2709 that kxtool-marc hands back, read without YAZ.
        const auto records = kxtool::Iso2709::read(text, error);
        if (!records) {
            require(!error.empty());
            return 0;
        }
        for (const kxtool::MarcRecord& r : *records)
            works.push_back(kxtool::sourceOfMarc(r));
    } else if (format == kxtool::RecordFormat::Ris) {
        works = kxtool::RisFormat::read(text);
    } else if (format == kxtool::RecordFormat::Bibtex) {
        works = kxtool::BibtexFormat::read(text, error);
        if (!error.empty())
            return 0;
    } else {
        return 0;
    }

    Library library = baseLibrary();
    const std::string worksBefore = writeCollection(library.catalogue.collection());
    const std::string shelvesBefore = writeCollection(library.shelves.collection());
    kxtool::RecordImport::Options options;
    options.skipBad = (flags & 4) != 0;
    if (flags & 8)
        options.shelf = "Lyrik";
    kxtool::RecordImport import(options);
    std::ostringstream messages;
    const bool changed = import.run(works, library, messages);
    // Every message is one line "RECORD N (...): ...".
    std::istringstream lines(messages.str());
    for (std::string line; std::getline(lines, line);)
        require(line.rfind("RECORD ", 0) == 0 && line.find('\r') == std::string::npos);
    if (!changed) {
        require(works.empty() || import.refused() > 0);
        require(writeCollection(library.catalogue.collection()) == worksBefore);
        require(writeCollection(library.shelves.collection()) == shelvesBefore);
        return 0;
    }
    require(import.worksAdded() >= 1);
    require(static_cast<std::size_t>(import.worksAdded() + import.refused()) == works.size());
    const PackedCollection* stored = library.catalogue.collection();
    require(stored->count() == 3 + import.worksAdded());
    for (const std::string_view entry : *stored)
        requireWindowRules(entry);

    requireSavedPairSound(library);
    return 0;
}
