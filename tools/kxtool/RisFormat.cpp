/*
 * Reads and writes RIS text line by line. tagLine recognises "XX  - text" lines, and mappingOfTag
 * finds the FieldMapping whose RIS tags include a given tag. read uses both to append values to
 * the current SourceWork, and a line without a tag continues the last value. write works the other
 * way and emits each mapped field's pieces under that mapping's first RIS tag.
 */
#include "tools/kxtool/RisFormat.h"

#include <optional>

namespace kxtool {
namespace {

using namespace katalox;

// The first tag character must be a capital letter and the second may also be a digit, so "T1" and
// "A2" pass and "1T" does not.
bool isTagCharacter(char c, bool first) {
    return (c >= 'A' && c <= 'Z') || (!first && c >= '0' && c <= '9');
}

// The tag and text of a line "XX  - text" ("ER  -" may lack the blank behind).
std::optional<std::pair<std::string_view, std::string_view>> tagLine(std::string_view line) {
    // Five characters is the shortest tag line, "ER  -" with no text.
    if (line.size() < 5 || !isTagCharacter(line[0], true) || !isTagCharacter(line[1], false) ||
        line.substr(2, 3) != "  -")
        return std::nullopt;
    // The text begins after "  - "; a blank beyond that belongs to it.
    std::string_view text = line.substr(5);
    if (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // One trailing carriage return is removed, so text with CRLF line ends gives the same values.
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    return std::pair{line.substr(0, 2), text};
}

// This is a linear scan; when a tag is listed under several mappings, the first mapping wins.
const FieldMapping* mappingOfTag(std::string_view tag) {
    for (const FieldMapping& m : fieldMappings())
        for (const char* t : m.ris)
            if (tag == t)
                return &m;
    return nullptr;
}

} // namespace

bool RisFormat::looksLike(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::size_t start = text.find_first_not_of(" \r\n\t");
    if (start == std::string_view::npos)
        return false;
    const std::string_view rest = text.substr(start);
    // Only the first line that is not blank is checked; the lines after it are not looked at.
    return tagLine(rest.substr(0, rest.find('\n'))).has_value();
}

std::vector<SourceWork> RisFormat::read(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<SourceWork> works;
    // A record is open from its first tag line until "ER". A tag line after "ER" without a new
    // "TY" still starts a new work.
    bool open = false;
    std::vector<std::string>* last = nullptr; // where a line without tag goes on
    for (std::size_t at = 0; at < text.size();) {
        // The last line may have no newline; find then returns npos, which min turns into the
        // text's end.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const auto tagged = tagLine(line);
        if (!tagged) {
            std::string_view more = line;
            // Trailing carriage returns and blanks are trimmed. A continuation is added to the
            // last value after a newline, and blank lines, or lines with no value before them, are
            // dropped.
            while (!more.empty() && (more.back() == '\r' || more.back() == ' '))
                more.remove_suffix(1);
            if (last && !last->empty() && !more.empty())
                last->back() += "\n" + std::string(more);
            continue;
        }
        const auto [tag, value] = *tagged;
        // Every tag line ends continuation, including "ER" and tags that are not mapped.
        last = nullptr;
        if (tag == "ER") {
            open = false;
            continue;
        }
        // "TY" always starts a new work, and so does any other tag outside a record. For example,
        // a text beginning "AU  - X" yields one work holding that author.
        if (tag == "TY" || !open) {
            works.emplace_back();
            open = true;
            if (tag == "TY")
                continue;
        }
        const FieldMapping* m = mappingOfTag(tag);
        // Unmapped tags and empty values add nothing, and last stays null, so untagged lines after
        // them are dropped.
        if (!m || value.empty())
            continue;
        std::vector<std::string>& values = works.back()[m->field];
        // Values of name fields are turned round by turnedName; all other values are copied as
        // they are.
        values.push_back(m->combine == Combine::Names ? turnedName(value) : std::string(value));
        last = &values;
    }
    return works;
}

void RisFormat::write(const WorkRecord& work, std::string& out) {
    // Every work is written as type BOOK. Lines end with CRLF, and a blank line follows each "ER".
    out += "TY  - BOOK\r\n";
    for (const FieldMapping& m : fieldMappings()) {
        if (m.ris.empty())
            continue;
        for (const std::string& piece : piecesOf(work, m.field)) {
            out += m.ris.front();
            out += "  - ";
            out += piece;
            out += "\r\n";
        }
    }
    out += "ER  - \r\n\r\n";
}

} // namespace kxtool
