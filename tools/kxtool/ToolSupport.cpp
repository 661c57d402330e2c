#include "tools/kxtool/ToolSupport.h"

#include "core/LibraryFiles.h"
#include "core/PairSnapshot.h"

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

namespace {
constexpr std::size_t kOutputBlock = 64 * 1024;
}

OutputText::OutputText(Io& io) : m_io(io) {
    m_text.reserve(kOutputBlock + 4096);
}

void OutputText::endLine() {
    m_text += '\n';
    if (m_text.size() >= kOutputBlock) {
        m_io.out << m_text;
        m_text.clear();
    }
}

int OutputText::finish() {
    return writeOutput(m_io, m_text);
}

bool loadPair(const std::string& worksPath, katalox::Library& library, Io& io,
              katalox::FileSystem& fs) {
    using namespace katalox;
    // Both files of one save, whatever another program writes meanwhile.
    PairSnapshot pair(fs, worksPath);
    LibraryFileRead works = readLibraryFile(worksPath, CollectionKind::Works, pair);
    if (!works.ok) {
        fail(io, worksPath + ": " + works.reason);
        return false;
    }
    const std::string& shelvesPath = pair.shelvesPath();
    LibraryFileRead shelves = readLibraryFile(shelvesPath, CollectionKind::Shelves, pair);
    if (!shelves.ok) {
        fail(io, shelvesPath + ": " + shelves.reason);
        return false;
    }
    library.catalogue.adopt(std::move(works.collection));
    library.shelves.adopt(std::move(shelves.collection));
    return true;
}

std::string holderText(const katalox::LockHolder& holder) {
    if (holder.host.empty() && holder.pid == 0)
        return {};
    std::string text = " (";
    if (holder.pid != 0)
        text += "process " + std::to_string(holder.pid);
    if (!holder.host.empty())
        text += (holder.pid != 0 ? " on " : "host ") + holder.host;
    return text + ")";
}

} // namespace kxtool
