#include "ToolSupport.h"

#include "LibraryFiles.h"

#include <ostream>

namespace kxtool {

int fail(Io& io, const std::string& message) {
    io.err << "kxtool: " << message << '\n';
    return 1;
}

int usage(Io& io, const char* commandName) {
    for (const Command& c : commands())
        if (std::string_view(c.name) == commandName)
            return fail(io, std::string("usage: kxtool ") + c.usage);
    return fail(io, "usage");
}

std::optional<std::int64_t> parseNumber(std::string_view text, std::int64_t min, std::int64_t max) {
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

std::string toUtf8(std::string_view cp1252) {
    // 0x80..0x9F; the five unassigned bytes keep their C1 code points.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 8);
    for (char ch : cp1252) {
        const auto b = static_cast<unsigned char>(ch);
        const unsigned cp = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string csvRecord(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        const std::string text = toUtf8(fields[i]);
        if (text.find_first_of(",\"\r\n") == std::string::npos) {
            out += text;
            continue;
        }
        out.push_back('"');
        for (char c : text) {
            if (c == '"')
                out.push_back('"');
            out.push_back(c);
        }
        out.push_back('"');
    }
    out += "\r\n";
    return out;
}

int writeOutput(Io& io, const std::string& text) {
    io.out << text;
    io.out.flush();
    if (!io.out)
        return fail(io, "cannot write the output");
    return 0;
}

bool loadPair(const std::string& worksPath, katalox::Library& library, Io& io,
              katalox::FileSystem& fs) {
    using namespace katalox;
    LibraryFileRead works = readLibraryFile(worksPath, CollectionKind::Works, fs);
    if (!works.ok) {
        fail(io, worksPath + ": " + works.reason);
        return false;
    }
    const std::string shelvesPath = locateShelvesFile(worksPath, fs);
    LibraryFileRead shelves = readLibraryFile(shelvesPath, CollectionKind::Shelves, fs);
    if (!shelves.ok) {
        fail(io, shelvesPath + ": " + shelves.reason);
        return false;
    }
    library.catalogue.adopt(std::move(works.collection));
    library.shelves.adopt(std::move(shelves.collection));
    return true;
}

} // namespace kxtool
