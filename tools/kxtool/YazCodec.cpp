/*
 * Implements the MARC codec on the YAZ library. ISO 2709 input is first rewritten record by record
 * as UTF-8 and then parsed by Iso2709, while MARCXML input goes straight to MarcXmlReader. ISO
 * 2709 is written out as one MARCXML collection. fetch runs a ZOOM search against a Z39.50 or SRU
 * target, reads each returned record as UTF-8 MARCXML, re-encodes it as ISO 2709, and passes the
 * joined records to toMarcXml. Small RAII wrappers own each YAZ handle, so their destructors
 * release options, connection, query, result set, buffers and the MARC-8 converter on every return
 * path.
 */
#include "tools/kxtool/YazCodec.h"

#include "tools/kxtool/MarcRecord.h"
#include "tools/kxtool/MarcXmlReader.h"

#include <yaz/marcdisp.h>
#include <yaz/wrbuf.h>
#include <yaz/yaz-iconv.h>
#include <yaz/zoom.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <type_traits>

namespace kxtool {
namespace {

// One handle serves all records of a call; settings made on it, such as the XML mode in toMarcXml,
// are made once before the loop.
struct MarcHandle {
    yaz_marc_t mt = yaz_marc_create();
    ~MarcHandle() { yaz_marc_destroy(mt); }
};
struct Buffer {
    WRBUF wr = wrbuf_alloc();
    ~Buffer() { wrbuf_destroy(wr); }
    // The view borrows the buffer's bytes, which change at the next rewind or write, so callers
    // append it to their string at once.
    std::string_view view() const { return {wrbuf_buf(wr), wrbuf_len(wr)}; }
};

} // namespace

// For ISO 2709 input, a failed conversion returns false before any record reaches take.
bool YazCodec::readRecords(std::string_view bytes, MarcSyntax syntax, const RecordSink& take,
                           std::string& error) {
    if (syntax == MarcSyntax::MarcXml)
        return MarcXmlReader::read(bytes, take, error);
    const std::optional<std::string> iso = toUtf8Iso2709(bytes, error);
    MarcRecord record;
    int count = 0;
    return iso && Iso2709::read(*iso, record, take, count, error);
}

// Each record is read by YAZ with the MARC-8 converter set or cleared as its own leader says, then
// written back with leader/09 set to "a". The reserve of one eighth extra leaves room for growth,
// for example 9000 bytes for 8000 of input.
std::optional<std::string> YazCodec::toUtf8Iso2709(std::string_view bytes, std::string& error) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    MarcHandle marc;
    Buffer record; // one record at a time: YAZ grows a buffer slowly
    const std::unique_ptr<std::remove_pointer_t<yaz_iconv_t>, int (*)(yaz_iconv_t)> marc8(
        yaz_iconv_open("utf-8", "marc8"), yaz_iconv_close);
    std::size_t at = 0;
    for (int n = 1; at < bytes.size(); ++n) {
        // Line breaks and spaces between records are skipped, so files with a newline after each
        // record are read too.
        if (bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == ' ') {
            ++at;
            continue;
        }
        const std::string_view rest = bytes.substr(at);
        const std::size_t length = Iso2709::recordLength(rest);
        // Leader/09: "a" for UCS/Unicode, a blank for MARC-8.
        const bool isMarc8 = rest.size() > 9 && rest[9] == ' ';
        yaz_marc_iconv(marc.mt, isMarc8 ? marc8.get() : nullptr);
        // A length under 25 cannot hold the 24-byte leader and anything more, and a length beyond
        // the remaining bytes means a cut-off record. Both are rejected before YAZ sees the bytes.
        if (length < 25 || length > rest.size() ||
            yaz_marc_read_iso2709(marc.mt, rest.data(), static_cast<int>(length)) <= 0) {
            error = "record " + std::to_string(n) +
                    ": not an ISO 2709 record (its leader is damaged or the record is cut short)";
            return std::nullopt;
        }
        // The converted text is UTF-8, so the written record must declare Unicode at leader/09.
        yaz_marc_modify_leader(marc.mt, 9, "a");
        // The single buffer is rewound for each record, so its memory is reused.
        wrbuf_rewind(record.wr);
        yaz_marc_write_iso2709(marc.mt, record.wr);
        out += record.view();
        at += length;
    }
    return out;
}

// Collection mode together with the trailer written after the loop gives one MARCXML document
// holding every record. If no bytes come out at all, a literal empty collection is returned.
std::optional<std::string> YazCodec::toMarcXml(std::string_view iso2709, std::string& error) {
    MarcHandle marc;
    Buffer record;
    std::string out;
    out.reserve(iso2709.size() * 3);
    yaz_marc_xml(marc.mt, YAZ_MARC_MARCXML);
    yaz_marc_enable_collection(marc.mt);
    for (std::size_t at = 0; at < iso2709.size();) {
        const std::string_view rest = iso2709.substr(at);
        const std::size_t length = Iso2709::recordLength(rest);
        wrbuf_rewind(record.wr);
        if (length < 25 || length > rest.size() ||
            yaz_marc_read_iso2709(marc.mt, rest.data(), static_cast<int>(length)) <= 0 ||
            yaz_marc_write_mode(marc.mt, record.wr) != 0) {
            error = "a record cannot be written as MARCXML";
            return std::nullopt;
        }
        out += record.view();
        at += length;
    }
    wrbuf_rewind(record.wr);
    yaz_marc_write_trailer(marc.mt, record.wr);
    out += record.view();
    if (out.empty()) // no records: an empty collection
        return std::string(
            "<collection xmlns=\"http://www.loc.gov/MARC21/slim\">\n</collection>\n");
    return out;
}

namespace {

struct Connection {
    ZOOM_connection c;
    ~Connection() { ZOOM_connection_destroy(c); }
};
struct Options {
    ZOOM_options o = ZOOM_options_create();
    ~Options() { ZOOM_options_destroy(o); }
};
struct Query {
    ZOOM_query q = ZOOM_query_create();
    ~Query() { ZOOM_query_destroy(q); }
};
struct ResultSet {
    ZOOM_resultset r;
    ~ResultSet() { ZOOM_resultset_destroy(r); }
};

// A phrase in double quotes, its quotes and backslashes escaped.
std::string quotedTerm(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// "target: message (additional information)", or nothing when all went well.
bool failed(ZOOM_connection c, const FetchRequest& request, std::string& error) {
    const char* message = nullptr;
    const char* addinfo = nullptr;
    if (ZOOM_connection_error(c, &message, &addinfo) == ZOOM_ERROR_NONE)
        return false;
    error = request.target + ": " + (message ? message : "error");
    if (addinfo && *addinfo)
        error += " (" + std::string(addinfo) + ")";
    for (char& ch : error)
        if (ch == '\n' || ch == '\r')
            ch = ' ';
    return true;
}

} // namespace

std::optional<std::string> YazCodec::fetch(const FetchRequest& request, std::string& error) {
    const bool sru =
        request.target.starts_with("http://") || request.target.starts_with("https://");
    Options options;
    ZOOM_options_set(options.o, "timeout", std::to_string(request.timeoutSeconds).c_str());
    ZOOM_options_set(options.o, "preferredRecordSyntax", "usmarc");
    ZOOM_options_set(options.o, "count", std::to_string(request.most).c_str());
    if (sru) {
        ZOOM_options_set(options.o, "sru", "get");
        ZOOM_options_set(options.o, "schema", "marcxml");
    }
    Connection connection{ZOOM_connection_create(options.o)};
    ZOOM_connection_connect(connection.c, request.target.c_str(), 0);
    if (failed(connection.c, request, error))
        return std::nullopt;

    Query query;
    int made = 0;
    switch (request.kind) {
    case FetchRequest::Query::Cql:
        made = ZOOM_query_cql(query.q, request.query.c_str());
        break;
    case FetchRequest::Query::Pqf:
        made = ZOOM_query_prefix(query.q, request.query.c_str());
        break;
    case FetchRequest::Query::Words:
        // Keywords: the Z39.50 "any" use attribute; SRU the server's choice of index.
        made =
            sru ? ZOOM_query_cql(query.q, quotedTerm(request.query).c_str())
                : ZOOM_query_prefix(query.q, ("@attr 1=1016 " + quotedTerm(request.query)).c_str());
        break;
    }
    // Both query builders return 0 when the text parses; anything else is reported as a malformed
    // query.
    if (made != 0) {
        error = request.target + ": the query \"" + request.query + "\" is not well formed";
        return std::nullopt;
    }
    ResultSet results{ZOOM_connection_search(connection.c, query.q)};
    if (failed(connection.c, request, error))
        return std::nullopt;
    // At most request.most records are fetched, so 120 hits with most set to 20 fetch 20.
    const std::size_t count =
        std::min(ZOOM_resultset_size(results.r), static_cast<std::size_t>(request.most));
    std::string iso;
    for (std::size_t i = 0; i < count; ++i) {
        ZOOM_record record = ZOOM_resultset_record(results.r, i);
        if (failed(connection.c, request, error))
            return std::nullopt;
        // A missing record is skipped rather than failing the whole fetch.
        if (!record)
            continue;
        if (const char* diagnostic = nullptr;
            ZOOM_record_error(record, &diagnostic, nullptr, nullptr)) {
            error = request.target + ": record " + std::to_string(i + 1) + ": " +
                    (diagnostic ? diagnostic : "error");
            return std::nullopt;
        }
        int length = 0;
        // MARC records as MARCXML in UTF-8 (MARC-8 converted by the leader).
        const char* xml = ZOOM_record_get(record, "xml; charset=marc8s,utf-8", &length);
        if (!xml || length <= 0)
            continue;
        // fits stays false once any record from this XML cannot be written. A reader error keeps
        // its own message in error, while an oversized record replaces it.
        bool fits = true;
        if (!MarcXmlReader::read(
                {xml, static_cast<std::size_t>(length)},
                [&](const MarcRecord& r) { fits = Iso2709::write(r, iso) && fits; }, error) ||
            !fits) {
            error = request.target + ": record " + std::to_string(i + 1) + ": " +
                    (fits ? error : "longer than ISO 2709 can hold");
            return std::nullopt;
        }
    }
    // The ISO 2709 records from every response become one MARCXML collection; with none, the
    // result is the empty collection.
    return toMarcXml(iso, error);
}

} // namespace kxtool
