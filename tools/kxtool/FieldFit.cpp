/*
 * Fits UTF-8 catalogue text to a work field's character set and width, and pulls numbers and
 * closing punctuation out of catalogue texts. fitToField first tries to take the whole text as
 * Windows-1252 bytes that the set accepts as they stand. Failing that, it decodes code points,
 * joins a letter with a following combining mark through kLatinLetters, and maps each character to
 * the set's code, a plain form, a blank or nothing. Every change is named in the result for
 * warnings, and the first character with no form refuses the whole text. withoutClosingPunctuation
 * and numberFor stand alone and share no state with it.
 */
#include "tools/kxtool/FieldFit.h"

#include "tools/kxtool/Windows1252Text.h"
#include "tools/kxtool/WorkIntake.h"

#include "core/InputRules.h"
#include "core/Windows1252Table.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace kxtool {
namespace {

using namespace katalox;

// Letters that are a letter and one combining mark.
struct LatinLetter {
    // letter is the composed character, base and mark are its parts; a base may itself be a listed
    // letter, which plainIn follows down.
    char32_t letter, base, mark;
};
// latinLetter finds entries by binary search, so this table must stay sorted by letter.
constexpr LatinLetter kLatinLetters[] = {
#include "tools/kxtool/LatinLetters.inc"
};

// Plain forms of what is no letter with a mark (UTF-8; empty: left out).
struct PlainForm {
    char32_t c;
    const char* text;
};
// plainForm searches this table linearly, so the order of entries does not matter. The ASCII
// apostrophe has an entry so that a set that refuses it still gets a replacement.
constexpr PlainForm kPlainForms[] = {
    {0x00A0, " "},        {0x00AD, ""},         {0x00C6, "AE"},       {0x00D0, "D"},
    {0x00D7, "x"},        {0x00D8, "O"},        {0x00DE, "Th"},       {0x00DF, "ss"},
    {0x00E6, "ae"},       {0x00F0, "d"},        {0x00F8, "o"},        {0x00FE, "th"},
    {0x0110, "D"},        {0x0111, "d"},        {0x0126, "H"},        {0x0127, "h"},
    {0x0131, "i"},        {0x0138, "k"},        {0x013F, "L"},        {0x0140, "l"},
    {0x0141, "L"},        {0x0142, "l"},        {0x014A, "NG"},       {0x014B, "ng"},
    {0x0152, "OE"},       {0x0153, "oe"},       {0x0166, "T"},        {0x0167, "t"},
    {0x017F, "s"},        {0x0192, "f"},        {0x01E5, "g"},        {0x0180, "b"},
    {0x0197, "I"},        {0x0268, "i"},        {0x02B9, "\xC2\xB4"}, {0x02BB, "\xC2\xB4"},
    {0x02BC, "\xC2\xB4"}, {0x02BE, "\xC2\xB4"}, {0x02BF, "\xC2\xB4"}, {0x1E9E, "SS"},
    {0x2002, " "},        {0x2003, " "},        {0x2004, " "},        {0x2005, " "},
    {0x2006, " "},        {0x2007, " "},        {0x2008, " "},        {0x2009, " "},
    {0x200A, " "},        {0x200B, ""},         {0x200C, ""},         {0x200D, ""},
    {0x2010, "-"},        {0x2011, "-"},        {0x2012, "-"},        {0x2013, "-"},
    {0x2014, "-"},        {0x2015, "-"},        {0x2018, "\xC2\xB4"}, {0x2019, "\xC2\xB4"},
    {0x2026, "..."},      {0x202F, " "},        {0x2032, "\xC2\xB4"}, {0xFEFF, ""},
    {'\'', "\xC2\xB4"},
};

bool isCombiningMark(char32_t c) {
    return c >= 0x0300 && c <= 0x036F;
}

// Quotation marks and brackets: a name field leaves them out.
bool isDelimiter(char32_t c) {
    // fitToField asks this only for name fields, and only after the set has refused the character.
    switch (c) {
    case '[':
    case ']':
    case '{':
    case '}':
    case '<':
    case '>':
    case '"':
    case 0x00AB:
    case 0x00BB:
    case 0x201A:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2039:
    case 0x203A:
        return true;
    default:
        return false;
    }
}

char32_t composed(char32_t base, char32_t mark) {
    // A linear scan. A result of 0 means the pair is not listed, and fitToField then keeps the
    // mark as a separate character.
    for (const LatinLetter& l : kLatinLetters)
        if (l.base == base && l.mark == mark)
            return l.letter;
    return 0;
}

const LatinLetter* latinLetter(char32_t c) {
    const auto it = std::lower_bound(std::begin(kLatinLetters), std::end(kLatinLetters), c,
                                     [](const LatinLetter& l, char32_t v) { return l.letter < v; });
    return it != std::end(kLatinLetters) && it->letter == c ? &*it : nullptr;
}

const PlainForm* plainForm(char32_t c) {
    for (const PlainForm& p : kPlainForms)
        if (p.c == c)
            return &p;
    return nullptr;
}

// Writes 1 to 4 bytes, chosen by the range of c. For example, 0xE9 is below 0x800, so it becomes
// 0xC3 (0xC0 | 0x03) and 0xA9 (0x80 | 0x29).
void appendUtf8Character(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf8Of(char32_t c) {
    std::string out;
    appendUtf8Character(out, c);
    return out;
}

// The Windows-1252 code of c when the set takes it, else -1.
int codeIn(CharacterSet set, char32_t c) {
    // A code comes back only when it is positive, assigned and in the set; any other result of
    // windows1252CodeOf gives -1.
    const int code = windows1252CodeOf(c);
    return code > 0 && isAssignedCode(static_cast<unsigned char>(code)) &&
                   inCharacterSet(set, static_cast<unsigned char>(code))
               ? code
               : -1;
}

// The plain form of c in characters the set takes (Windows-1252), or nothing.
std::optional<std::string> plainIn(CharacterSet set, char32_t c) {
    // A mark that did not join with the letter before it is dropped, as an empty form.
    if (isCombiningMark(c))
        return std::string();
    // A listed form is taken whole or not at all. When its conversion fails or any of its bytes is
    // refused, no letter chain is tried.
    if (const PlainForm* p = plainForm(c)) {
        const std::optional<std::string> text = fromUtf8(p->text);
        if (text && firstRefused(*text, set, false) == std::string::npos)
            return text;
        return std::nullopt;
    }
    // Walks from the letter to its base, then to that base's base, until it reaches a base the set
    // takes or a character kLatinLetters does not list.
    for (const LatinLetter* l = latinLetter(c); l; l = latinLetter(l->base))
        if (const int code = codeIn(set, l->base); code >= 0)
            return std::string(1, static_cast<char>(code));
    return std::nullopt;
}

bool isAsciiDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

void addOnce(std::vector<std::string>& list, std::string item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(std::move(item));
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

// Blanks squeezed, none before a comma, none and no dangling punctuation at the ends.
std::string tidied(const std::string& text) {
    std::string out;
    // For example, " a  b , c -" becomes "a b, c": the leading and doubled blanks are skipped, the
    // blank before the comma is removed, and the trailing blank and hyphen are stripped.
    for (const char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        if (c == ',' && !out.empty() && out.back() == ' ')
            out.pop_back();
        out += c;
    }
    while (!out.empty() && std::string_view(" ,;:-/").find(out.back()) != std::string::npos)
        out.pop_back();
    // Leading blanks were already skipped above, so this loop strips only leading punctuation.
    std::size_t lead = 0;
    while (lead < out.size() && std::string_view(" ,;:-/").find(out[lead]) != std::string::npos)
        ++lead;
    return out.substr(lead);
}

// The codes a text of the set may hold as it stands: the set's own that are
// assigned, from the blank up; one table per set, made once.
const std::array<bool, 256>& takenAsTheyStand(CharacterSet set) {
    static_assert(static_cast<int>(CharacterSet::AnyText) == 3, "AnyText is the last set");
    // The function-local static is built once, on first use. Codes below the blank stay false, so
    // a text that holds CR, LF or any other control never takes the fast path.
    static const auto tables = [] {
        std::array<std::array<bool, 256>, 4> t{};
        for (const CharacterSet s : {CharacterSet::Letters, CharacterSet::Digits,
                                     CharacterSet::ShelfName, CharacterSet::AnyText})
            for (unsigned code = ' '; code < 256; ++code)
                t[static_cast<std::size_t>(s)][code] =
                    inCharacterSet(s, static_cast<unsigned char>(code)) &&
                    isAssignedCode(static_cast<unsigned char>(code));
        return t;
    }();
    return tables[static_cast<std::size_t>(set)];
}

} // namespace

FittedText fitToField(std::string_view utf8, WorkField field) {
    FittedText result;
    const CharacterSet set = characterSetOf(field);
    const bool names = set == CharacterSet::Letters;
    const bool lineBreaks = holdsLineBreaks(field);
    const std::size_t most = mostCharacters(field);

    // Most texts fit as they are: taken at once.
    const std::array<bool, 256>& fits = takenAsTheyStand(set);
    // In Windows-1252 one byte is one character, so the byte count is the width checked against
    // most. A text taken here carries no changes.
    if (std::optional<std::string> text = fromUtf8(utf8);
        text && text->size() <= most && std::all_of(text->begin(), text->end(), [&](char c) {
            return fits[static_cast<unsigned char>(c)];
        })) {
        result.text = std::move(*text);
        return result;
    }

    std::u32string chars;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const std::size_t n = decodeUtf8(utf8, at, c);
        // A length of zero means decodeUtf8 found no character at this position; the whole text is
        // refused and result.text stays empty.
        if (n == 0) {
            result.refusal = "bytes that are not UTF-8";
            return result;
        }
        at += n;
        // Only the character just before the mark is tried. A second mark can join a letter that
        // was already composed when kLatinLetters lists that pair.
        if (isCombiningMark(c) && !chars.empty())
            if (const char32_t letter = composed(chars.back(), c)) {
                chars.back() = letter;
                continue;
            }
        chars.push_back(c);
    }

    std::vector<std::string> plain, dropped;
    bool digitsDropped = false, controls = false, anyDropped = false;
    std::string out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        // A lone CR or LF also becomes CR LF, and each counts as two characters toward the width.
        if (lineBreaks && (c == '\r' || c == '\n')) {
            // CR LF as the field stores it, so that the width counts it right.
            if (c == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n')
                ++i;
            out += "\r\n";
            continue;
        }
        // C0 controls, DEL and C1 controls become blanks. In a field without line breaks, CR and
        // LF end up here too.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            out += ' ';
            controls = true;
            continue;
        }
        if (const int code = codeIn(set, c); code >= 0) {
            out += static_cast<char>(code);
            continue;
        }
        // This is reached only when the set refused the digit. For example, in "1914-1918" the
        // hyphen after the 4 is followed by the digit 1, so it is skipped with it, and nothing of
        // the range is left.
        if (names && isAsciiDigit(c)) {
            digitsDropped = anyDropped = true;
            // A hyphen, slash or stop between numbers goes with them (1914-1918).
            if (i + 2 < chars.size() &&
                std::u32string_view(U"-/.").find(chars[i + 1]) != std::u32string_view::npos &&
                isAsciiDigit(chars[i + 2]))
                ++i;
            continue;
        }
        // Each bracket or quotation mark is named once, in quotes, among the characters left out.
        if (names && isDelimiter(c)) {
            addOnce(dropped, "\"" + utf8Of(c) + "\"");
            anyDropped = true;
            continue;
        }
        if (const std::optional<std::string> form = plainIn(set, c)) {
            out += *form;
            addOnce(plain, describeCharacter(c) + " \xE2\x86\x92 \"" + toUtf8(*form) + "\"");
            // An empty form also counts as dropped, so tidied runs afterwards.
            anyDropped |= form->empty();
            continue;
        }
        // The first character with no form refuses the whole text, and what was built so far is
        // discarded.
        result.refusal = "the character " + describeCharacter(c) + " has no plain form that " +
                         fieldName(field) + " takes";
        return result;
    }
    // Tidying runs only when something was left out. A text with only plain forms or blanked
    // controls keeps its blanks and punctuation as they are.
    if (anyDropped)
        out = tidied(out);
    if (!plain.empty())
        result.changes.push_back("plain forms " + joined(plain));
    if (digitsDropped)
        dropped.insert(dropped.begin(), "digits");
    if (!dropped.empty())
        result.changes.push_back("left out " + joined(dropped));
    if (controls)
        result.changes.push_back("control characters as blanks");

    if (out.size() > most) {
        const std::size_t was = out.size();
        // The cut goes at the last blank at or before most, unless that blank lies in the first
        // half. For example, with most 20 and the last blank at 8, the cut falls hard at 20.
        // Trailing blanks, punctuation and line breaks are then trimmed, and the message gives the
        // final length and the earlier one.
        std::size_t cut = out.rfind(' ', most);
        if (cut == std::string::npos || cut < most / 2)
            cut = most;
        out.resize(cut);
        while (!out.empty() && std::string_view(" ,;:\r\n").find(out.back()) != std::string::npos)
            out.pop_back();
        result.changes.push_back("cut at a word boundary to " + std::to_string(out.size()) +
                                 " of " + std::to_string(was) + " characters");
    }
    result.text = std::move(out);
    return result;
}

// For example, "Title /" loses the slash and the blanks before it. Only one mark is removed, so
// "Title / ;" keeps its slash.
std::string_view withoutClosingPunctuation(std::string_view text) {
    const auto trimEnd = [&] {
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
    };
    trimEnd();
    if (!text.empty() && std::string_view("/:;=,").find(text.back()) != std::string::npos) {
        text.remove_suffix(1);
        trimEnd();
    }
    // A full stop after a word, not after an initial ("J."), an abbreviation of
    // one or two letters ("Jr.") or an ellipsis.
    if (text.size() >= 2 && text.back() == '.' && text[text.size() - 2] != '.') {
        // The word is measured back to the last blank, stop or hyphen. "Berlin." has a word of 6
        // and loses the stop, "Smith, J." has a word of 1 and keeps it, and "etc..." keeps it as
        // an ellipsis.
        const std::size_t start = text.find_last_of(" .-", text.size() - 2);
        const std::size_t word =
            text.size() - 1 - (start == std::string_view::npos ? 0 : start + 1);
        if (word >= 3)
            text.remove_suffix(1);
    }
    trimEnd();
    return text;
}

// Runs of ASCII digits are scanned from left to right. For Jahr only a run of exactly four digits
// counts, so "c1998" gives "1998" and "19985" is passed over; a Jahr text without such a run gives
// an empty result. Every field other than Seiten takes the first run.
std::string numberFor(WorkField field, std::string_view text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string first;
    for (std::size_t i = 0; i < text.size();) {
        if (!isDigit(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        const std::string_view run = text.substr(i, end - i);
        if (field == WorkField::Jahr) {
            if (run.size() == 4)
                return std::string(run);
        } else if (field == WorkField::Seiten) {
            std::size_t after = end;
            while (after < text.size() && text[after] == ' ')
                ++after;
            const std::string_view rest = text.substr(after);
            // A run counts as pages when S or p follows it after any blanks and the next character
            // is not a lowercase letter, or when the word is Seiten, pages or pp. "XII, 345 S."
            // gives 345, while "3 parts" does not match, so the first run is kept as the fallback.
            const bool letterAfter = rest.size() > 1 && rest[1] >= 'a' && rest[1] <= 'z';
            if (!rest.empty() && (rest[0] == 'S' || rest[0] == 'p') &&
                (!letterAfter || rest.substr(0, 6) == "Seiten" || rest.substr(0, 5) == "pages" ||
                 rest.substr(0, 2) == "pp"))
                return std::string(run);
            if (first.empty())
                first = run;
        } else {
            return std::string(run);
        }
        i = end;
    }
    return first;
}

} // namespace kxtool
