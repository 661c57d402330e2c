#pragma once

#include "tools/kxtool/MarcCodec.h"

namespace kxtool {

// The MARC codec on YAZ: its MARC reader and writer (MARC-8 to UTF-8 by its
// character set conversion, MARCXML through libxml2) and its ZOOM client for
// Z39.50 and SRU. Only kxtool-marc and the tests link it.
class YazCodec : public MarcCodec {
public:
    std::optional<std::string> toUtf8Iso2709(std::string_view bytes, MarcSyntax syntax,
                                             std::string& error) override;
    std::optional<std::string> toMarcXml(std::string_view iso2709, std::string& error) override;
    std::optional<std::string> fetch(const FetchRequest& request, std::string& error) override;
};

} // namespace kxtool
