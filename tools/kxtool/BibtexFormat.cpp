/*
 * Converts between BibTeX text and work records. read scans from @ to @, splits each field value
 * by its mapping's Combine rule and passes every piece through fromLatex. write goes the other way
 * and escapes each piece with latexOf, so backslashes, braces, tildes and the other special
 * characters read back as themselves. Field names on both sides come only from fieldMappings():
 * read accepts any of a mapping's names, write uses its first.
 */
#include "tools/kxtool/BibtexFormat.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kxtool {
namespace {

using namespace katalox;

// Lower-cases byte by byte; the cast to unsigned char keeps bytes above 127 a valid argument to
// std::tolower. Entry types, field names and the word "and" are matched through it, so case does
// not matter.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The four blanks of BibTeX syntax as read here; any other character counts as text.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Letters with an accent command: the command's character, the letter, the result.
struct Accent {
    char command;
    char letter;
    const char* utf8;
};
// fromLatex searches this linearly with the command character and the letter after it. A pair that
// is not listed is no accent, and the command falls through to the named and unknown handling.
constexpr Accent kAccents[] = {
    {'"', 'a', "ä"},  {'"', 'o', "ö"},  {'"', 'u', "ü"},  {'"', 'A', "Ä"},  {'"', 'O', "Ö"},
    {'"', 'U', "Ü"},  {'"', 'e', "ë"},  {'"', 'i', "ï"},  {'"', 'y', "ÿ"},  {'\'', 'a', "á"},
    {'\'', 'e', "é"}, {'\'', 'i', "í"}, {'\'', 'o', "ó"}, {'\'', 'u', "ú"}, {'\'', 'E', "É"},
    {'\'', 'c', "ć"}, {'\'', 'n', "ń"}, {'\'', 's', "ś"}, {'\'', 'z', "ź"}, {'\'', 'S', "Ś"},
    {'\'', 'Z', "Ź"}, {'\'', 'C', "Ć"}, {'`', 'a', "à"},  {'`', 'e', "è"},  {'`', 'o', "ò"},
    {'`', 'u', "ù"},  {'^', 'a', "â"},  {'^', 'e', "ê"},  {'^', 'i', "î"},  {'^', 'o', "ô"},
    {'^', 'u', "û"},  {'~', 'n', "ñ"},  {'~', 'a', "ã"},  {'~', 'o', "õ"},  {'c', 'c', "ç"},
    {'c', 'C', "Ç"},  {'v', 's', "š"},  {'v', 'S', "Š"},  {'v', 'c', "č"},  {'v', 'C', "Č"},
    {'v', 'z', "ž"},  {'v', 'Z', "Ž"},  {'v', 'r', "ř"},  {'v', 'e', "ě"},  {'k', 'a', "ą"},
    {'k', 'e', "ę"},  {'k', 'A', "Ą"},  {'k', 'E', "Ę"},  {'.', 'z', "ż"},  {'.', 'Z', "Ż"},
    {'H', 'o', "ő"},  {'H', 'u', "ű"},  {'r', 'a', "å"},  {'r', 'A', "Å"},
};

// Commands that stand for a letter or sign of their own.
struct Named {
    const char* name;
    const char* utf8;
};
// fromLatex matches these against the whole run of letters after the backslash, so \ss matches but
// \ssx does not.
constexpr Named kNamed[] = {
    {"ss", "ß"},
    {"l", "ł"},
    {"L", "Ł"},
    {"o", "ø"},
    {"O", "Ø"},
    {"aa", "å"},
    {"AA", "Å"},
    {"ae", "æ"},
    {"AE", "Æ"},
    {"oe", "œ"},
    {"OE", "Œ"},
    {"i", "ı"},
    {"textbackslash", "\\"},
    {"textasciitilde", "~"},
    {"textasciicircum", "^"},
};

} // namespace

// Walks the text once, copying plain characters and replacing TeX constructs. Grouping braces are
// dropped wherever they stand, so they only protect text during the splitting done in read.
// Example: {\"u}ber: the brace is skipped, \"u finds ü in kAccents, the closing brace is skipped,
// giving über.
std::string BibtexFormat::fromLatex(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        // An unescaped tilde is a tie and becomes a plain space; a literal tilde comes from
        // \textasciitilde.
        if (c == '~') {
            out += ' ';
            ++i;
            continue;
        }
        // Three hyphens give an em dash and two an en dash; the longer run is tested first so ---
        // is not read as -- plus -.
        if (c == '-' && text.substr(i, 2) == "--") {
            const bool em = text.substr(i, 3) == "---";
            out += em ? "—" : "–";
            i += em ? 3 : 2;
            continue;
        }
        // A lone trailing backslash is copied as it is, since no command follows it.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            ++i;
            continue;
        }
        const char command = text[i + 1];
        // Escaped specials such as \& or \{ give the character itself; the '\0' test is needed
        // because strchr would match the string's terminator.
        if (command != '\0' && std::strchr("&%$#_{}", command)) {
            out += command;
            i += 2;
            continue;
        }
        // j ends the run of letters after the backslash; word is empty when the command is a
        // symbol such as \" or \'.
        std::size_t j = i + 1;
        while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j])))
            ++j;
        const std::string_view word = text.substr(i + 1, j - i - 1);
        // An accent: \"u, \"{u}, {\"u}, \c{c}, \v s.
        const bool symbol = !std::isalpha(static_cast<unsigned char>(command));
        // Symbol commands and one-letter commands (\c, \v, \H, \r, \k) may be accents. The letter
        // is looked for after any blanks and opening braces. Example \c{c}: k moves past the brace
        // to c, giving ç, and i resumes after c, so the closing brace is then dropped by the brace
        // rule.
        if (symbol || word.size() == 1) {
            std::size_t k = symbol ? i + 2 : j;
            while (k < text.size() && (text[k] == ' ' || text[k] == '{'))
                ++k;
            if (k < text.size()) {
                const Accent* found = nullptr;
                for (const Accent& a : kAccents)
                    if (a.command == command && a.letter == text[k])
                        found = &a;
                if (found) {
                    out += found->utf8;
                    i = k + 1;
                    continue;
                }
            }
        }
        // Not an accent: the word may name a letter of its own, such as \ss or \l; a one-letter
        // word like \i or \o reaches here when no accent pair matched.
        bool named = false;
        for (const Named& n : kNamed)
            if (word == n.name) {
                out += n.utf8;
                named = true;
            }
        // For example, \ss{}e and \ss e both give ße rather than ß e.
        if (named) {
            i = j;
            // The blank or {} that ends the command.
            if (text.substr(i, 2) == "{}")
                i += 2;
            else if (i < text.size() && text[i] == ' ')
                ++i;
            continue;
        }
        // Any other command is left out, its argument stays.
        i = symbol ? i + 2 : j;
    }
    return out;
}

// Drops the three-byte prefix tested first, then skips blanks. Empty or all-blank text is not
// BibTeX, and a leading % accepts a file that opens with a comment line.
bool BibtexFormat::looksLike(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::size_t start = text.find_first_not_of(" \r\n\t");
    return start != std::string_view::npos && (text[start] == '@' || text[start] == '%');
}

namespace {

// Splits at " and " outside braces (author and editor lists).
std::vector<std::string_view> namesOf(std::string_view list) {
    // Depth counts braces, so {Smith and Co} stays one name. "and" matches in any case but needs a
    // blank before it and a space after. Example: "Doe, J. AND Roe, K." gives "Doe, J." and "Roe,
    // K."; the pieces keep their blanks and braces until read trims them after nameOf.
    std::vector<std::string_view> names;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '{')
            ++depth;
        else if (list[i] == '}')
            --depth;
        else if (depth == 0 && isBlank(list[i]) && lowered(list.substr(i + 1, 4)) == "and " &&
                 i + 5 <= list.size()) {
            names.push_back(list.substr(start, i - start));
            // start is the first character of the next name; i += 4 plus the loop step lands on
            // it.
            start = i + 5;
            i += 4;
        }
    }
    // The text after the last separator is always added, so an empty list yields one empty name,
    // which read drops.
    names.push_back(list.substr(start));
    return names;
}

// Splits at "," and ";" outside braces (keywords; a keyword in braces may
// hold them).
std::vector<std::string_view> keywordsOf(std::string_view list) {
    // A backslash skips the next character, so \, or \; never splits. Example: "a, {b; c}; d"
    // gives "a", " {b; c}" and " d", which fromLatex and trimmed in read turn into a, b; c and d.
    std::vector<std::string_view> keywords;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '\\')
            ++i; // an escaped character
        else if (list[i] == '{')
            ++depth;
        else if (list[i] == '}')
            --depth;
        else if (depth == 0 && (list[i] == ',' || list[i] == ';')) {
            keywords.push_back(list.substr(start, i - start));
            start = i + 1;
        }
    }
    // A trailing separator leaves no empty last piece; empty pieces between separators are pushed
    // here and dropped in read.
    if (start < list.size())
        keywords.push_back(list.substr(start));
    return keywords;
}

// A name "Nachname, Vorname" (comma outside braces) turned round; braces keep a name whole.
std::string nameOf(std::string_view raw) {
    // Only the first comma at brace depth 0 splits. Each side is converted separately before the
    // two are joined with ", " and handed to turnedName; without such a comma the whole name is
    // only converted.
    int depth = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '{')
            ++depth;
        else if (raw[i] == '}')
            --depth;
        else if (raw[i] == ',' && depth == 0)
            return turnedName(BibtexFormat::fromLatex(raw.substr(0, i)) + ", " +
                              BibtexFormat::fromLatex(raw.substr(i + 1)));
    }
    return BibtexFormat::fromLatex(raw);
}

// Blanks are cut from both ends first, then inner line breaks and tabs become spaces, so "  a\nb "
// gives "a b"; runs of blanks inside are kept.
std::string trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    std::string out;
    for (const char c : text) // line breaks inside a value are blanks
        out += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    return out;
}

} // namespace

// Text between entries is ignored, and an @ not followed by letters and an opening brace or
// parenthesis is skipped. The key is read only to find its comma and is not stored. On an error
// the works finished so far are returned with error set, so callers must check error as well as
// the result.
std::vector<SourceWork> BibtexFormat::read(std::string_view text, std::string& error) {
    std::vector<SourceWork> works;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    while ((i = text.find('@', i)) != std::string_view::npos) {
        ++i;
        std::size_t j = i;
        while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j])))
            ++j;
        const std::string type = lowered(text.substr(i, j - i));
        i = j;
        skipBlanks();
        if (i == text.size() || (text[i] != '{' && text[i] != '('))
            continue;
        // The entry ends at the character matching its opener, so @book(...) closes with ) and
        // @book{...} with }.
        const char close = text[i] == '{' ? '}' : ')';
        ++i;
        // These three are passed over by counting braces from depth 1 until it returns to 0. They
        // add no work, so @string macros are not expanded, and a value that names one keeps the
        // name as its text.
        if (type == "comment" || type == "preamble" || type == "string") {
            int depth = 1;
            for (; i < text.size() && depth > 0; ++i)
                depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
            continue;
        }
        // Byte offset just after the opener, quoted in error messages.
        const std::size_t entryStart = i;
        // The key, up to the first comma.
        const std::size_t comma = text.find(',', i);
        if (comma == std::string_view::npos) {
            error = "the entry at byte " + std::to_string(entryStart) + " is not closed";
            return works;
        }
        i = comma + 1;
        SourceWork work;
        // Each pass reads one name = value field. Stray commas are skipped and the closing
        // character ends the entry; text that ends inside an entry leaves the name empty and
        // reports the error.
        for (;;) {
            skipBlanks();
            if (i < text.size() && text[i] == close) {
                ++i;
                break;
            }
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            // Field names are letters, digits and _-:. lowercased, so Author and AUTHOR map alike.
            std::size_t nameEnd = i;
            while (nameEnd < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[nameEnd])) ||
                    (text[nameEnd] != '\0' && std::strchr("_-:.", text[nameEnd]))))
                ++nameEnd;
            const std::string name = lowered(text.substr(i, nameEnd - i));
            i = nameEnd;
            skipBlanks();
            if (name.empty() || i == text.size() || text[i] != '=') {
                error = "the entry at byte " + std::to_string(entryStart) +
                        " is not closed or has a field without \"=\"";
                return works;
            }
            ++i;
            // The value: {...}, "..." or a number or name, joined by #.
            std::string value;
            // Reads pieces joined by #: for example, title = "A " # {B} appends "A " and then "B",
            // giving "A B".
            for (;;) {
                skipBlanks();
                if (i == text.size())
                    break;
                if (text[i] == '{' || text[i] == '"') {
                    const bool braced = text[i] == '{';
                    // Depth starts at 1 inside braces and at 0 inside quotes, so a quote ends the
                    // value only outside any inner braces: "a {"} b" stays whole.
                    int depth = braced ? 1 : 0;
                    const std::size_t start = ++i;
                    for (; i < text.size(); ++i) {
                        if (text[i] == '\\') {
                            // The escaped character, if the text goes on.
                            if (i + 1 < text.size())
                                ++i;
                            continue;
                        }
                        if (text[i] == '{')
                            ++depth;
                        else if (text[i] == '}')
                            --depth;
                        if ((braced && depth == 0) || (!braced && depth == 0 && text[i] == '"'))
                            break;
                    }
                    // The value keeps its inner braces and escapes; fromLatex removes them later,
                    // after namesOf and keywordsOf have used the braces for grouping. An
                    // unterminated value runs to the end of the text.
                    value += text.substr(start, i - start);
                    if (i < text.size())
                        ++i;
                } else {
                    // A bare number or name ends at a blank, comma, closing character or #.
                    const std::size_t start = i;
                    while (i < text.size() && !isBlank(text[i]) && text[i] != ',' &&
                           text[i] != close && text[i] != '#')
                        ++i;
                    value += text.substr(start, i - start);
                }
                skipBlanks();
                if (i < text.size() && text[i] == '#') {
                    ++i;
                    continue;
                }
                break;
            }
            // Every mapping that lists the field name gets the value, so one name may fill several
            // work fields. A name no mapping lists is dropped, and a field given twice adds its
            // values again.
            for (const FieldMapping& m : fieldMappings()) {
                if (std::find(m.bibtex.begin(), m.bibtex.end(), name) == m.bibtex.end())
                    continue;
                std::vector<std::string>& values = work[m.field];
                if (m.combine == Combine::Names) {
                    for (const std::string_view n : namesOf(value))
                        if (std::string one = trimmed(nameOf(n)); !one.empty())
                            values.push_back(one);
                } else if (m.combine == Combine::Keywords) {
                    for (const std::string_view k : keywordsOf(value))
                        if (std::string one = trimmed(fromLatex(k)); !one.empty())
                            values.push_back(one);
                } else {
                    // Lines values keep their line breaks and edge blanks; all others go through
                    // trimmed, which turns line breaks into blanks.
                    values.push_back(m.combine == Combine::Lines ? fromLatex(value)
                                                                 : trimmed(fromLatex(value)));
                }
            }
        }
        // Pushed after the closing character even when no field matched any mapping.
        works.push_back(std::move(work));
    }
    return works;
}

namespace {

// Escapes the characters fromLatex treats specially. Backslash, ~ and ^ become named commands
// closed by {}, which fromLatex consumes with them; the others get a backslash, so "50% & more"
// becomes "50\% \& more".
std::string latexOf(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\textbackslash{}";
            break;
        case '~':
            out += "\\textasciitilde{}";
            break;
        case '^':
            out += "\\textasciicircum{}";
            break;
        case '&':
        case '%':
        case '$':
        case '#':
        case '_':
        case '{':
        case '}':
            out += '\\';
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// Emits one field per mapping that has BibTeX names and non-empty pieces, named by the mapping's
// first name. Every piece is escaped, so the only unescaped braces are the field's own and those
// around whole keywords.
void BibtexFormat::write(const WorkRecord& work, std::string_view key, std::string& out) {
    out += "@book{";
    out += key;
    out += ",\n";
    for (const FieldMapping& m : fieldMappings()) {
        if (m.bibtex.empty())
            continue;
        const std::vector<std::string> pieces = piecesOf(work, m.field);
        if (pieces.empty())
            continue;
        // These are the separators read splits on. For example, keywords a and "b, c" are written
        // as "a, {b, c}".
        const char* separator = m.combine == Combine::Names   ? " and "
                                : m.combine == Combine::Lines ? "\n"
                                                              : ", ";
        std::string value;
        for (const std::string& piece : pieces) {
            // A keyword holding a comma or semicolon (a list that would lose a
            // repeated keyword is written whole) is kept together in braces.
            const bool whole =
                m.combine == Combine::Keywords && piece.find_first_of(",;") != std::string::npos;
            value += (value.empty() ? "" : separator) +
                     (whole ? "{" + latexOf(piece) + "}" : latexOf(piece));
        }
        out += "  ";
        out += m.bibtex.front();
        out += " = {";
        out += value;
        out += "},\n";
    }
    // The entry's closing brace follows the last field's comma, which read accepts because it
    // skips stray commas.
    out += "}\n\n";
}

} // namespace kxtool
