// kxtool-marc: the part of kxtool that needs YAZ or libxml2, run by kxtool for
// the MARC formats and fetch so that its other commands start without them.
//   kxtool-marc to-iso2709 marc|marcxml   < records   > ISO 2709 in UTF-8
//   kxtool-marc to-marcxml                < ISO 2709  > MARCXML
//   kxtool-marc fetch TARGET words|cql|pqf QUERY MOST TIMEOUT   > MARCXML
#include "tools/kxtool/HelperCodec.h"
#include "tools/kxtool/MarcXmlReader.h"
#include "tools/kxtool/YazCodec.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPiece = 64 * 1024;

// MARCXML from standard input to ISO 2709 on standard output, a piece at a
// time: kxtool reads the first records while the rest are still being read.
bool marcXmlToIso2709(std::string& error) {
    std::string out;
    bool fits = true;
    kxtool::MarcXmlReader reader([&](const kxtool::MarcRecord& r) {
        if (!kxtool::Iso2709::write(r, out) && fits) {
            fits = false;
            error =
                "record " + std::to_string(reader.records()) + " is longer than ISO 2709 can hold";
        }
    });
    std::array<char, kPiece> buffer;
    for (;;) {
        const ssize_t n = ::read(0, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = "standard input cannot be read";
            return false;
        }
        if (n == 0 ? !reader.finish() : !reader.feed({buffer.data(), static_cast<std::size_t>(n)}))
            break;
        if (!fits)
            return false;
        if (out.size() >= kPiece || n == 0) {
            if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) {
                error = "standard output cannot be written";
                return false;
            }
            out.clear();
        }
        if (n == 0)
            return std::fflush(stdout) == 0;
    }
    error = reader.error();
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    kxtool::YazCodec codec;
    std::string error;
    std::optional<std::string> out;
    const auto input = [] { return std::string(std::istreambuf_iterator<char>(std::cin), {}); };
    if (args == std::vector<std::string>{"to-iso2709", "marcxml"}) {
        if (marcXmlToIso2709(error))
            return 0;
    } else if (args == std::vector<std::string>{"to-iso2709", "marc"}) {
        out = codec.toUtf8Iso2709(input(), error);
    } else if (args.size() == 1 && args[0] == "to-marcxml") {
        out = codec.toMarcXml(input(), error);
    } else if (const auto request = kxtool::HelperCodec::fetchRequestOf(args)) {
        out = codec.fetch(*request, error);
    } else {
        std::cerr << "kxtool-marc is run by kxtool\n";
        return 2;
    }
    if (!out) {
        std::cerr << error << '\n';
        return 1;
    }
    std::cout << *out;
    std::cout.flush();
    return std::cout ? 0 : 1;
}
