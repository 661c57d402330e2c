#pragma once

#include "tools/kxtool/MarcRecord.h"

#include <memory>
#include <string>
#include <string_view>

namespace kxtool {

// Reads MARCXML with libxml2's SAX2 interface straight into MarcRecord
// objects, without building a tree: a collection, an SRU response or a single
// record. A record is a `record` element in the MARC 21 slim namespace (with
// any prefix, or as the default namespace) or in none; within it `leader`,
// `controlfield`, `datafield` and `subfield` are taken by their local names.
// Entities, character references and CDATA sections are read as the text they
// stand for; external entities are not loaded. One MarcRecord is filled again
// for each record, so that its memory serves all of them.
class MarcXmlReader {
public:
    explicit MarcXmlReader(RecordSink take);
    ~MarcXmlReader();
    MarcXmlReader(const MarcXmlReader&) = delete;
    MarcXmlReader& operator=(const MarcXmlReader&) = delete;

    // The text in pieces as it comes, then finish(). False when the text is
    // no well-formed XML or a record no MARCXML record: error() says why, in
    // one line, and the reader takes nothing more.
    bool feed(std::string_view piece);
    bool finish();
    const std::string& error() const;
    int records() const; // the records handed on so far
    // Ends the reading (from within `take`, when no more records are wanted):
    // feed() and finish() return false, and error() stays empty.
    void stop();

    // A whole text at once.
    static bool read(std::string_view xml, const RecordSink& take, std::string& error);

    struct State; // what the parser's callbacks reach

private:
    std::unique_ptr<State> m_state;
};

} // namespace kxtool
