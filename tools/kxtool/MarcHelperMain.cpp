// kxtool-marc: the part of kxtool that needs YAZ, run by kxtool for ISO 2709
// (MARC-8), the MARCXML it writes and fetch, so that its other commands start
// without YAZ. (MARCXML is read by the module kxtool-marcxml.so.)
//   kxtool-marc to-iso2709    < ISO 2709, MARC-8 or UTF-8   > ISO 2709 in UTF-8
//   kxtool-marc to-marcxml    < ISO 2709                    > MARCXML
//   kxtool-marc fetch TARGET words|cql|pqf QUERY MOST TIMEOUT   > MARCXML
#include "tools/kxtool/HelperCodec.h"
#include "tools/kxtool/YazCodec.h"

#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    kxtool::YazCodec codec;
    std::string error;
    std::optional<std::string> out;
    const auto input = [] { return std::string(std::istreambuf_iterator<char>(std::cin), {}); };
    if (args.size() == 1 && args[0] == "to-iso2709") {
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
