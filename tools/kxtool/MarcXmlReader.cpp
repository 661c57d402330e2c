#include "tools/kxtool/MarcXmlReader.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>

namespace kxtool {
namespace {

constexpr const char* kMarcNamespace = "http://www.loc.gov/MARC21/slim";
constexpr std::size_t kLeaderLength = 24;
// libxml2 copies what it is given into its own buffer: handed over in slices,
// a large text is not copied whole.
constexpr std::size_t kSlice = 256 * 1024;

bool named(const xmlChar* name, const char* what) {
    return std::strcmp(reinterpret_cast<const char*>(name), what) == 0;
}

std::string text(const xmlChar* name) {
    return reinterpret_cast<const char*>(name);
}

// One attribute of SAX2's start-element call: local name, prefix, namespace,
// the value's start and end.
struct Attribute {
    const xmlChar* const* at;
    bool is(const char* name) const { return named(at[0], name); }
    std::string_view value() const {
        return {reinterpret_cast<const char*>(at[3]), static_cast<std::size_t>(at[4] - at[3])};
    }
};

} // namespace

struct MarcXmlReader::State {
    // Where the reader is: outside a record (in a collection or the envelope
    // of a response), or in a record and its elements.
    enum class In { Outside, Record, Leader, ControlField, DataField, Subfield };

    RecordSink take;
    xmlSAXHandler handler{};
    xmlParserCtxtPtr context = nullptr;
    MarcRecord record;
    In in = In::Outside;
    bool leaderRead = false;
    int inner = 0;             // elements within a text element, whose text is left out
    std::string* to = nullptr; // where the text goes
    MarcRecord::Field* field = nullptr;
    int count = 0;
    std::string error;
    bool failed = false;

    // The reader's state, or nullptr for a context of libxml2's own.
    static State* of(void* context) {
        return context ? static_cast<State*>(static_cast<xmlParserCtxtPtr>(context)->_private)
                       : nullptr;
    }

    // Stops the reading: the record in hand is no MARCXML record.
    void refuse(const std::string& why) {
        if (failed)
            return;
        failed = true;
        error = "record " + std::to_string(count + 1) + " is not a MARCXML record: " + why;
        xmlStopParser(context);
    }

    void start(const xmlChar* name, const xmlChar* uri, int attributeCount,
               const xmlChar** attributes);
    void end();
};

void MarcXmlReader::State::start(const xmlChar* name, const xmlChar* uri, int attributeCount,
                                 const xmlChar** attributes) {
    const auto attribute = [&](int i) { return Attribute{attributes + 5 * i}; };
    switch (in) {
    case In::Outside:
        if (named(name, "record") && (!uri || named(uri, kMarcNamespace))) {
            record.clear();
            record.leader.clear();
            leaderRead = false;
            in = In::Record;
        }
        return;
    case In::Record:
        if (!leaderRead) {
            if (!named(name, "leader"))
                return refuse("it begins with \"" + text(name) + "\", not with its leader");
            in = In::Leader;
            to = &record.leader;
            return;
        }
        if (named(name, "controlfield") || named(name, "datafield")) {
            const bool control = named(name, "controlfield");
            std::string_view tag;
            bool tagged = false;
            char indicators[2] = {' ', ' '};
            for (int i = 0; i < attributeCount; ++i) {
                const Attribute a = attribute(i);
                if (a.is("tag")) {
                    tag = a.value();
                    tagged = true;
                } else if (!control && (a.is("ind1") || a.is("ind2"))) {
                    // The first character; one that is no ASCII character stays blank.
                    const std::string_view v = a.value();
                    if (!v.empty() && static_cast<unsigned char>(v.front()) < 0x80)
                        indicators[a.is("ind1") ? 0 : 1] = v.front();
                } else if (control) {
                    return refuse("a controlfield has an attribute \"" + text(a.at[0]) + "\"");
                }
            }
            if (!tagged)
                return refuse("a " + text(name) + " has no tag");
            if (tag.size() != 3)
                return refuse("the tag \"" + std::string(tag) + "\" is not three characters");
            // Tags 001 to 009 are control fields, the others data fields, in
            // ISO 2709 as kxtool-marc hands the records on.
            if ((tag[0] == '0' && tag[1] == '0') != control)
                return refuse("a " + text(name) + " has the tag \"" + std::string(tag) + "\"");
            field = &record.addReused(tag, indicators[0], indicators[1]);
            in = control ? In::ControlField : In::DataField;
            to = control ? &field->data : nullptr;
            return;
        }
        return refuse("\"" + text(name) + "\" where a controlfield or datafield belongs");
    case In::DataField: {
        if (!named(name, "subfield"))
            return refuse("\"" + text(name) + "\" where a subfield belongs");
        std::string_view code;
        bool coded = false;
        for (int i = 0; i < attributeCount; ++i) {
            const Attribute a = attribute(i);
            if (!a.is("code"))
                return refuse("a subfield has an attribute \"" + text(a.at[0]) + "\"");
            code = a.value();
            coded = true;
        }
        if (!coded || code.empty())
            return refuse("a subfield has no code");
        MarcRecord::Subfield& s = record.addSubfield(*field, code.front());
        // A code of more than one character: the rest begins the text.
        s.text.assign(code.substr(1));
        to = &s.text;
        in = In::Subfield;
        return;
    }
    case In::Leader:
    case In::ControlField:
    case In::Subfield:
        ++inner; // markup within a text: its text is left out
        return;
    }
}

void MarcXmlReader::State::end() {
    if (inner > 0) {
        --inner;
        return;
    }
    switch (in) {
    case In::Outside:
        return;
    case In::Leader:
        if (record.leader.size() != kLeaderLength)
            return refuse("its leader has " + std::to_string(record.leader.size()) +
                          " characters, not 24");
        leaderRead = true;
        in = In::Record;
        break;
    case In::ControlField:
    case In::DataField:
        in = In::Record;
        break;
    case In::Subfield:
        in = In::DataField;
        break;
    case In::Record:
        if (!leaderRead)
            return refuse("it has no leader");
        ++count;
        take(record);
        in = In::Outside;
        break;
    }
    to = nullptr;
}

namespace {

void startElement(void* context, const xmlChar* name, const xmlChar*, const xmlChar* uri, int,
                  const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
    MarcXmlReader::State* s = MarcXmlReader::State::of(context);
    if (s && !s->failed)
        s->start(name, uri, attributeCount, attributes);
}

void endElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    MarcXmlReader::State* s = MarcXmlReader::State::of(context);
    if (s && !s->failed)
        s->end();
}

void characters(void* context, const xmlChar* chars, int length) {
    MarcXmlReader::State* s = MarcXmlReader::State::of(context);
    if (s && s->to && s->inner == 0 && !s->failed)
        s->to->append(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(length));
}

// Entities declared in the document stand for their text. An external one
// is not declared, so that it is never loaded: a reference to it is one to
// an undeclared entity.
void declareEntity(void* context, const xmlChar* name, int type, const xmlChar* publicId,
                   const xmlChar* systemId, xmlChar* content) {
    if (type == XML_INTERNAL_GENERAL_ENTITY || type == XML_INTERNAL_PARAMETER_ENTITY)
        xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
}

// The parser's first error that ends the reading.
void parserError(void* context, xmlErrorPtr e) {
    MarcXmlReader::State* state = MarcXmlReader::State::of(context);
    if (!state || state->failed || !e || e->level != XML_ERR_FATAL)
        return;
    MarcXmlReader::State& s = *state;
    s.failed = true;
    std::string message = e->message ? e->message : "no XML";
    // What the push parser says of a text cut short, said plainly.
    if (e->code == XML_ERR_DOCUMENT_END && s.context && s.context->instate != XML_PARSER_EPILOG) {
        const xmlParserCtxtPtr c = s.context;
        message = c && c->name
                      ? "the text ends before the element \"" +
                            std::string(reinterpret_cast<const char*>(c->name)) + "\" is closed"
                      : "the text holds no complete element";
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    std::replace(message.begin(), message.end(), '\n', ' ');
    s.error = "not MARCXML: " + message;
    if (e->line > 0)
        s.error += " (line " + std::to_string(e->line) + ")";
}

} // namespace

MarcXmlReader::MarcXmlReader(RecordSink take) : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.take = std::move(take);
    // SAX2's own handlers keep the document's entity declarations; the
    // elements and their text come here, and no tree is built.
    xmlSAXVersion(&s.handler, 2);
    s.handler.startElementNs = startElement;
    s.handler.endElementNs = endElement;
    s.handler.characters = characters;
    s.handler.ignorableWhitespace = characters;
    s.handler.cdataBlock = characters;
    s.handler.entityDecl = declareEntity;
    s.handler.serror = parserError;
    s.handler.startElement = nullptr;
    s.handler.endElement = nullptr;
    s.handler.reference = nullptr;
    s.handler.comment = nullptr;
    s.handler.processingInstruction = nullptr;
    s.handler.externalSubset = nullptr;
    s.handler.warning = nullptr;
    s.handler.error = nullptr;
    s.handler.fatalError = nullptr;
}

MarcXmlReader::~MarcXmlReader() {
    if (xmlParserCtxtPtr c = m_state->context) {
        if (c->myDoc)
            xmlFreeDoc(c->myDoc);
        xmlFreeParserCtxt(c);
    }
}

bool MarcXmlReader::feed(std::string_view piece) {
    State& s = *m_state;
    if (!s.context && !s.failed) {
        // Made without text, so that the callbacks find the state from the
        // first byte on (the first bytes tell the parser the encoding).
        s.context = xmlCreatePushParserCtxt(&s.handler, nullptr, nullptr, 0, nullptr);
        if (!s.context) {
            s.failed = true;
            s.error = "not MARCXML: the XML parser cannot be set up";
            return false;
        }
        s.context->_private = &s;
        xmlCtxtUseOptions(s.context, XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR |
                                         XML_PARSE_NOWARNING);
    }
    while (!piece.empty() && !s.failed) {
        const std::size_t n = std::min(piece.size(), kSlice);
        xmlParseChunk(s.context, piece.data(), static_cast<int>(n), 0);
        piece.remove_prefix(n);
    }
    return !s.failed;
}

bool MarcXmlReader::finish() {
    State& s = *m_state;
    if (!s.context && !s.failed)
        feed({});
    if (!s.failed)
        xmlParseChunk(s.context, nullptr, 0, 1);
    if (!s.failed && !s.context->wellFormed) {
        s.failed = true;
        s.error = "not MARCXML: the text is no well-formed XML";
    }
    return !s.failed;
}

const std::string& MarcXmlReader::error() const {
    return m_state->error;
}

int MarcXmlReader::records() const {
    return m_state->count;
}

void MarcXmlReader::stop() {
    State& s = *m_state;
    if (s.failed)
        return;
    s.failed = true;
    if (s.context)
        xmlStopParser(s.context);
}

bool MarcXmlReader::read(std::string_view xml, const RecordSink& take, std::string& error) {
    MarcXmlReader reader(take);
    if (reader.feed(xml) && reader.finish())
        return true;
    error = reader.error();
    return false;
}

} // namespace kxtool
