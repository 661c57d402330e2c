/*
 * Decides which record format a name or a text stands for, and moves works between those formats
 * and a library. readRecords hands each parsed work to the caller's sink. MARC and MARCXML go
 * through the optional MarcCodec, RIS and BibTeX are parsed whole into a vector first, and CSV is
 * sent back to the CSV import. writeRecords unpacks the stored works in catalogue order and
 * appends each one to a single string. For MARCXML it first builds ISO 2709 records and then has
 * the codec convert the whole buffer, so a missing codec is reported only after the loop.
 */
#include "tools/kxtool/RecordFormat.h"

#include "tools/kxtool/BibtexFormat.h"
#include "tools/kxtool/MarcRecord.h"
#include "tools/kxtool/RisFormat.h"
#include "tools/kxtool/Windows1252Text.h"

namespace kxtool {

using namespace katalox;

namespace {

// The same message is used for reading and for writing when a MARC format is asked for but no
// codec is passed.
constexpr const char* kNoCodec = "MARC needs kxtool-marc, which is not installed beside kxtool";

} // namespace

// Names match exactly and case-sensitively, so "CSV" or "Marc" give nullopt.
std::optional<RecordFormat> recordFormatNamed(std::string_view name) {
    if (name == "csv")
        return RecordFormat::Csv;
    if (name == "marc")
        return RecordFormat::Marc;
    if (name == "marcxml")
        return RecordFormat::MarcXml;
    if (name == "ris")
        return RecordFormat::Ris;
    if (name == "bibtex")
        return RecordFormat::Bibtex;
    return std::nullopt;
}

// The checks run in a fixed order and the first match wins; an empty text, or one of only blanks
// and line breaks, counts as CSV.
RecordFormat detectRecordFormat(std::string_view bytes) {
    std::string_view text = bytes;
    // Three leading marker bytes are dropped before looking, the same prefix RisFormat::looksLike
    // and RisFormat::read skip.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return RecordFormat::Csv;
    text.remove_prefix(start);
    if (text.front() == '<')
        return RecordFormat::MarcXml;
    // Both tests are needed: a positive record length from the leader and "4500" at offsets 20 to
    // 23. The size test keeps that comparison to texts long enough to hold a whole leader.
    if (Iso2709::recordLength(text) > 0 && text.size() >= 24 && text.substr(20, 4) == "4500")
        return RecordFormat::Marc;
    if (RisFormat::looksLike(text))
        return RecordFormat::Ris;
    if (BibtexFormat::looksLike(text))
        return RecordFormat::Bibtex;
    return RecordFormat::Csv;
}

bool readRecords(std::string_view bytes, RecordFormat format, MarcCodec* codec,
                 const WorkSink& take, std::string& error) {
    // Only the RIS and BibTeX branches fill this vector; the MARC branch returns from inside the
    // switch.
    std::vector<SourceWork> works;
    switch (format) {
    case RecordFormat::Marc:
    case RecordFormat::MarcXml: {
        if (!codec) {
            error = kNoCodec;
            return false;
        }
        // One SourceWork is refilled by sourceOfMarc for each record and passed to take before the
        // next record, so a sink must copy whatever it keeps.
        SourceWork work;
        // The codec's result and error are returned as they are; records already passed to take
        // stay taken even when a later one fails.
        return codec->readRecords(
            bytes, format == RecordFormat::Marc ? MarcSyntax::Iso2709 : MarcSyntax::MarcXml,
            [&](const MarcRecord& r) {
                sourceOfMarc(r, work);
                take(work);
            },
            error);
    }
    case RecordFormat::Ris:
        works = RisFormat::read(bytes);
        break;
    case RecordFormat::Bibtex:
        // For BibTeX, failure shows only as a non-empty error, and then no work reaches take.
        works = BibtexFormat::read(bytes, error);
        if (!error.empty())
            return false;
        break;
    case RecordFormat::Csv:
        error = "CSV is read by the CSV import";
        return false;
    }
    // RIS and BibTeX works reach the sink only after the whole text has been parsed.
    for (const SourceWork& work : works)
        take(work);
    return true;
}

std::optional<std::string> writeRecords(const Library& library, RecordFormat format,
                                        MarcCodec* codec, std::string& error) {
    std::string out;
    // collection() can be null. The loop is then skipped, and the result is an empty string, or
    // for MARCXML the codec's conversion of an empty buffer.
    const PackedCollection* works = library.catalogue.collection();
    WorkRecord work;
    // n counts from 1. It names a work in the length error and in the default BibTeX key.
    int n = 0;
    if (works) {
        for (const std::string_view entry : *works) {
            unpackWork(entry, work);
            ++n;
            switch (format) {
            case RecordFormat::Marc:
            case RecordFormat::MarcXml:
                // MARCXML takes the ISO 2709 path here as well; it is converted to XML in one step
                // after the loop.
                if (!Iso2709::write(marcOfWork(work), out)) {
                    error = "work " + std::to_string(n) + " is longer than ISO 2709 can hold";
                    return std::nullopt;
                }
                break;
            case RecordFormat::Ris:
                RisFormat::write(work, out);
                break;
            case RecordFormat::Bibtex: {
                // The BibTeX key is the call number converted to UTF-8; without one it is "work"
                // plus the position, so the third work gives "work3".
                const std::string_view signatur = fieldText(work, WorkField::Signatur);
                BibtexFormat::write(
                    work, signatur.empty() ? "work" + std::to_string(n) : toUtf8(signatur), out);
                break;
            }
            case RecordFormat::Csv:
                error = "CSV is written by dump itself";
                return std::nullopt;
            }
        }
    }
    // The codec is checked only here, after every work has been written as ISO 2709.
    if (format == RecordFormat::MarcXml) {
        if (!codec) {
            error = kNoCodec;
            return std::nullopt;
        }
        return codec->toMarcXml(out, error);
    }
    return out;
}

} // namespace kxtool
