/*
 * Converts between Windows-1252 library text and UTF-8, and prepares text for terminal messages.
 * Going to UTF-8, each byte is mapped through katalox::unicodeOf and encoded by the local
 * appendUtf8. Coming back, decodeUtf8 reads one character at a time, windows1252CodeOf gives its
 * byte, and the first character that fails stops the conversion and is recorded. printable,
 * printable1252 and appendShownUtf8 write control characters as hex escapes, and printable also
 * cuts long text.
 */
#include "tools/kxtool/Windows1252Text.h"

#include "core/Windows1252Table.h"

namespace kxtool {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Encodes one code point in 1 to 4 bytes, chosen by its range. For example, U+00E4 is below 0x800,
// so it gives 0xC0|(0xE4>>6)=0xC3 and then 0x80|(0xE4&0x3F)=0xA4.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

void appendUtf8(std::string& out, std::string_view cp1252) {
    for (char ch : cp1252)
        appendUtf8(out, katalox::unicodeOf(static_cast<unsigned char>(ch)));
}

std::string toUtf8(std::string_view cp1252) {
    std::string out;
    // Reserves room for every byte plus an eighth more for multi-byte characters; the string still
    // grows if it needs more.
    out.reserve(cp1252.size() + cp1252.size() / 8);
    appendUtf8(out, cp1252);
    return out;
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
    Utf8Refusal refusal;
    return fromUtf8(utf8, refusal);
}

std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& c) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t extra = 0;
    char32_t least = 0; // the smallest character of this length: no overlong forms
    c = lead;
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, c = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, c = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, c = lead & 0x07, least = 0x10000;
    else
        return 0;
    // The bytes left, lead byte included, must be more than the continuation bytes needed, so a
    // character cut off by the end of the text gives 0.
    if (text.size() - at <= extra)
        return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below least 0x80), values past U+10FFFF and
    // UTF-16 surrogates.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return extra + 1;
}

std::optional<std::string> fromUtf8(std::string_view utf8, Utf8Refusal& refusal) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Plain ASCII, the common case, a run at a time.
        std::size_t run = i;
        // The unsigned wrap of byte-1 lets the run take only bytes 1 to 0x7F. Byte 0 goes the slow
        // way, where windows1252CodeOf decides whether it is kept.
        while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) - 1u < 0x7Fu)
            ++run;
        if (run > i) {
            out.append(utf8.substr(i, run - i));
            i = run;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = decodeUtf8(utf8, i, c);
        const int code = length == 0 ? -1 : katalox::windows1252CodeOf(c);
        if (code < 0) {
            // For invalid UTF-8 the character is left 0; for valid UTF-8 that Windows-1252 cannot
            // hold, it is the decoded code point.
            refusal = Utf8Refusal{i, length == 0, length == 0 ? 0 : c};
            return std::nullopt;
        }
        out.push_back(static_cast<char>(code));
        i += length;
    }
    return out;
}

std::string describeCharacter(char32_t c) {
    std::string number = "U+";
    // Uses four hex digits, more only when needed: U+0142 gives 4 digits, U+1F600 gives 5.
    const int digits = c > 0xFFFF ? (c > 0xFFFFF ? 6 : 5) : 4;
    for (int d = digits - 1; d >= 0; --d)
        number.push_back(kHex[(c >> (4 * d)) & 0xF]);
    // C0 controls, DEL and C1 controls are shown only by their number, never as the character
    // itself.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return number;
    std::string text;
    appendUtf8(text, c);
    return "\"" + text + "\" (" + number + ")";
}

std::string printable(std::string_view utf8, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        // This is checked before each character, so a text of exactly maxCharacters characters
        // ends without the ellipsis.
        if (characters == maxCharacters) {
            out += "\xE2\x80\xA6"; // …
            break;
        }
        ++characters;
        char32_t c = 0;
        const std::size_t length = decodeUtf8(utf8, at, c);
        // A byte that is not valid UTF-8 is escaped on its own and counts as one character;
        // decoding starts again at the next byte.
        if (length == 0 || c < 0x20 || c == 0x7F) {
            const auto byte = static_cast<unsigned char>(utf8[at]);
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
            ++at;
            continue;
        }
        if (c >= 0x80 && c <= 0x9F) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out.append(utf8.substr(at, length));
        }
        at += length;
    }
    return out;
}

std::string printable1252(std::string_view cp1252) {
    return printable(toUtf8(cp1252));
}

void appendShownUtf8(std::string& out, std::string_view cp1252) {
    for (const char ch : cp1252) {
        const char32_t c = katalox::unicodeOf(static_cast<unsigned char>(ch));
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            out += c < 0x80 ? "\\x" : "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            appendUtf8(out, c);
        }
    }
}

} // namespace kxtool
