// kxtool list: one index list of the library, one entry per line.
#include "tools/kxtool/CommandLine.h"
#include "tools/kxtool/ToolSupport.h"

#include "core/Indexliste.h"

#include <array>
#include <ostream>
#include <string_view>
#include <utility>

namespace kxtool {
namespace {

using katalox::Listenart;

// Each name the command accepts is paired with its list kind; this order is both the search order
// of listKindNamed and the order listKindNames prints, giving "autoren, titel, verlag,
// schlagworte, herausgeber, regale".
constexpr std::array<std::pair<std::string_view, Listenart>, 6> kKinds = {{
    {"autoren", Listenart::Autoren},
    {"titel", Listenart::Titel},
    {"verlag", Listenart::Verlag},
    {"schlagworte", Listenart::Schlagworte},
    {"herausgeber", Listenart::Herausgeber},
    {"regale", Listenart::Regale},
}};

} // namespace

std::optional<Listenart> listKindNamed(std::string_view name) {
    // Names are compared whole and exactly, so case matters: "Titel" matches nothing and the
    // function returns nullopt.
    for (const auto& [kindName, kind] : kKinds)
        if (name == kindName)
            return kind;
    return std::nullopt;
}

std::string listKindNames() {
    std::string names;
    for (const auto& [name, kind] : kKinds)
        names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

int runList(const CommandLine& line, Io& io) {
    // Operand 1 names the kind and operand 0 is the library path; an unknown kind falls through to
    // the usage error below.
    if (const auto kind = listKindNamed(line.operand(1))) {
        katalox::PosixFileSystem fs;
        return listPair(line.operand(0), *kind, fs, io);
    }
    // The user's text passes through printable() before it is put into the message.
    return wrongUsage(io, "list",
                      "no list is called \"" + printable(line.operand(1)) + "\"; the lists are " +
                          listKindNames());
}

int listPair(const std::string& worksPath, katalox::Listenart kind, katalox::FileSystem& fs,
             Io& io) {
    katalox::Library library;
    // When loading fails, loadPair is left to report why, and nothing is printed.
    if (!loadPair(worksPath, library, io, fs))
        return 1;
    katalox::Indexliste list;
    katalox::fillIndexList(kind, library, list);
    OutputText output(io);
    for (const std::string& entry : list) {
        appendShownUtf8(output.text(), entry);
        output.endLine();
    }
    // The exit code comes from finish(), so the command can still fail after all entries are
    // written.
    return output.finish();
}

extern const Command listCommand;
// The long help names the same six kinds as kKinds; keep both in step when a kind is added.
const Command listCommand{
    "list",
    "LIB.KXB KIND",
    "print an index list of a library",
    "Prints the index list KIND (autoren, titel, verlag, schlagworte, herausgeber or\n"
    "regale), one entry per line, in the program's order.",
    {},
    2,
    2,
    runList,
};

} // namespace kxtool
