#pragma once

#include "tools/kxtool/MarcCodec.h"

namespace kxtool {

// The MARC codec on YAZ: its ISO 2709 reader (MARC-8 to UTF-8 by its
// character set conversion), its MARCXML writer and its ZOOM client for
// Z39.50 and SRU; MARCXML is read by MarcXmlReader (libxml2's SAX2) straight
// into the records. Only kxtool-marc, the tests and the benchmarks link it.
class YazCodec : public MarcCodec {
public:
    bool readRecords(std::string_view bytes, MarcSyntax syntax, const RecordSink& take,
                     std::string& error) override;
    // ISO 2709 records, MARC-8 or UTF-8 as each record's leader says, as ISO
    // 2709 records in UTF-8.
    std::optional<std::string> toUtf8Iso2709(std::string_view bytes, std::string& error);
    std::optional<std::string> toMarcXml(std::string_view iso2709, std::string& error) override;
    std::optional<std::string> fetch(const FetchRequest& request, std::string& error) override;
};

} // namespace kxtool
