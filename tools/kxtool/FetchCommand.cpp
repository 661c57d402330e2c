// kxtool fetch: records from a Z39.50 or SRU server, written as MARCXML.
#include "tools/kxtool/CommandLine.h"
#include "tools/kxtool/MarcCodec.h"
#include "tools/kxtool/ToolSupport.h"

#include <fstream>
#include <ostream>

namespace kxtool {
namespace {

// Only the output option has a one-letter short form, -o.
constexpr Option kOptions[] = {
    {"cql", "", "QUERY is CQL, passed as it stands (SRU; Z39.50 servers that take CQL)"},
    {"pqf", "", "QUERY is PQF (prefix query), passed as it stands"},
    {"max", "N", "at most N records (default 10)"},
    {"timeout", "S", "give up when the server has not answered within S seconds (default 30)"},
    {"output", "FILE", "write the records to FILE instead of stdout (-o FILE for short)", 'o'},
};

// "host:port/database", the port a number.
bool isZ3950Target(const std::string& target) {
    // find takes the first ':' and the first '/', so the host may hold neither. "host:210/db"
    // passes with port 210, while ":210/db", "host:/db", "host:210/" and any port outside 1 to
    // 65535 fail.
    const std::size_t colon = target.find(':');
    const std::size_t slash = target.find('/');
    return colon != std::string::npos && colon > 0 && slash != std::string::npos &&
           slash > colon + 1 && slash + 1 < target.size() &&
           parseNumber(target.substr(colon + 1, slash - colon - 1), 1, 65535);
}

} // namespace

int runFetch(const CommandLine& line, Io& io) {
    FetchRequest request;
    request.target = line.operand(0);
    request.query = line.operand(1);
    // Giving neither leaves request.kind as FetchRequest sets it.
    if (line.has("cql") && line.has("pqf"))
        return wrongUsage(io, "fetch", "give --cql or --pqf, not both");
    if (line.has("cql"))
        request.kind = FetchRequest::Query::Cql;
    else if (line.has("pqf"))
        request.kind = FetchRequest::Query::Pqf;
    // Each tuple pairs an option name with its upper bound and the request field it fills, so
    // --max and --timeout share one parse and one message. --max 0 is refused as outside 1 to
    // kMaxFetched, and an option that is not given keeps the request's default.
    for (const auto& [name, most, target] :
         {std::tuple{"max", kMaxFetched, &request.most},
          std::tuple{"timeout", kMaxTimeout, &request.timeoutSeconds}}) {
        if (const std::string* value = line.value(name)) {
            const auto n = parseNumber(*value, 1, most);
            if (!n)
                return wrongUsage(io, "fetch",
                                  "--" + std::string(name) + " takes a number from 1 to " +
                                      std::to_string(most) + ", not \"" + printable(*value) + "\"");
            *target = static_cast<int>(*n);
        }
    }
    // The query is checked only after the numeric options, so their errors are reported first.
    if (request.query.empty())
        return wrongUsage(io, "fetch", "the query is empty");
    // The scheme alone picks SRU, https included; any other target must have the Z39.50 shape.
    const bool sru =
        request.target.starts_with("http://") || request.target.starts_with("https://");
    if (!sru && !isZ3950Target(request.target))
        return wrongUsage(io, "fetch",
                          "\"" + printable(request.target) +
                              "\" is no server: give host:port/database (Z39.50) or an "
                              "http:// address (SRU)");
    // This check comes after every usage check, so wrong usage is reported even when io.marc is
    // missing.
    if (!io.marc)
        return fail(io, "fetch needs kxtool-marc, which is not installed beside kxtool");
    std::string error;
    const std::optional<std::string> xml = io.marc->fetch(request, error);
    if (!xml)
        return fail(io, "fetch " + error);
    const std::string* outPath = line.value("output");
    if (!outPath)
        return writeOutput(io, *xml);
    // The file is opened only after the fetch has succeeded, so a failed fetch leaves an existing
    // file as it was. Binary mode writes the XML bytes without line-end translation.
    std::ofstream file(*outPath, std::ios::binary | std::ios::trunc);
    // The flush is checked so that a failure still held in the stream buffer is reported here
    // instead of being lost when the stream closes.
    if (!(file << *xml) || !file.flush())
        return fail(io, *outPath + ": cannot be written");
    return kExitSuccess;
}

extern const Command fetchCommand;
// The 2, 2 pair matches the two operands TARGET and QUERY, read as operand 0 and 1.
const Command fetchCommand{
    "fetch",
    "TARGET QUERY",
    "fetch catalogue records from a Z39.50 or SRU server as MARCXML",
    "Asks a Z39.50 server (TARGET host:port/database) or an SRU server (TARGET an\n"
    "http:// base address, record schema marcxml) and writes the records found as\n"
    "one MARCXML collection. A plain word or phrase searches the keywords; --cql and\n"
    "--pqf pass QUERY as it stands. A server that does not answer in time, a\n"
    "refused connection or a diagnostic of the server is one line naming TARGET\n"
    "and the server's message, exit status 1. To catalogue a book in one line:\n"
    "  kxtool fetch TARGET QUERY | kxtool import - LIB.KXB --add --shelf NAME",
    kOptions,
    2,
    2,
    runFetch,
};

} // namespace kxtool
