// kxtool list: one index list of the library, one entry per line.
#include "tools/kxtool/ToolSupport.h"

#include "core/Indexliste.h"

#include <array>
#include <ostream>
#include <string_view>
#include <utility>

namespace kxtool {
namespace {

using katalox::Listenart;

constexpr std::array<std::pair<std::string_view, Listenart>, 6> kKinds = {{
    {"autoren", Listenart::Autoren},
    {"titel", Listenart::Titel},
    {"verlag", Listenart::Verlag},
    {"schlagworte", Listenart::Schlagworte},
    {"herausgeber", Listenart::Herausgeber},
    {"regale", Listenart::Regale},
}};

} // namespace

int runList(const Args& args, Io& io) {
    if (args.size() != 2)
        return usage(io, "list");
    for (const auto& [name, kind] : kKinds) {
        if (args[1] == name) {
            katalox::PosixFileSystem fs;
            return listPair(args[0], kind, fs, io);
        }
    }
    return usage(io, "list");
}

int listPair(const std::string& worksPath, katalox::Listenart kind, katalox::FileSystem& fs,
             Io& io) {
    katalox::Library library;
    if (!loadPair(worksPath, library, io, fs))
        return 1;
    katalox::Indexliste list;
    katalox::fillIndexList(kind, library, list);
    OutputText output(io);
    for (const std::string& entry : list) {
        appendUtf8(output.text(), entry);
        output.endLine();
    }
    return output.finish();
}

} // namespace kxtool
