#pragma once

#include "tools/kxtool/MarcRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace kxtool {

enum class MarcSyntax { Iso2709, MarcXml };

// Bounds of fetch's --max and --timeout.
inline constexpr int kMaxFetched = 10000;
inline constexpr int kMaxTimeout = 3600;

// What `fetch` asks a server.
struct FetchRequest {
    enum class Query { Words, Cql, Pqf };
    std::string target; // "host:port/database" (Z39.50) or an "http://" SRU base
    std::string query;  // UTF-8
    Query kind = Query::Words;
    int most = 10; // records at most
    int timeoutSeconds = 30;
};

// What needs YAZ or libxml2: MARC-8, MARCXML and the Z39.50/SRU client. The
// everyday commands do without them: kxtool reads MARCXML with the module
// kxtool-marcxml.so and reaches the rest through the program kxtool-marc
// (HelperCodec), which links YAZ (YazCodec).
class MarcCodec {
public:
    virtual ~MarcCodec() = default;
    // The records of ISO 2709 (MARC-8 or UTF-8, as each record's leader says)
    // or of a MARCXML text, in UTF-8, handed to `take` one at a time. False
    // and `error` set when the text cannot be read.
    virtual bool readRecords(std::string_view bytes, MarcSyntax syntax, const RecordSink& take,
                             std::string& error) = 0;
    // ISO 2709 records in UTF-8 as a MARCXML collection.
    virtual std::optional<std::string> toMarcXml(std::string_view iso2709, std::string& error) = 0;
    // The records the server finds, as a MARCXML collection; nothing and
    // `error` (naming the target and the server's message) on failure.
    virtual std::optional<std::string> fetch(const FetchRequest& request, std::string& error) = 0;
};

} // namespace kxtool
