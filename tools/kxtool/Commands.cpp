#include "tools/kxtool/Command.h"

namespace kxtool {

int runGen(const Args& args, Io& io);
int runDump(const Args& args, Io& io);
int runCheck(const Args& args, Io& io);
int runSearch(const Args& args, Io& io);
int runList(const Args& args, Io& io);
int runImport(const Args& args, Io& io);

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"gen", "gen N OUT.KXB [--seed S] [--shelves K]", runGen},
        {"dump", "dump LIB.KXB", runDump},
        {"check", "check LIB.KXB", runCheck},
        {"search",
         "search LIB.KXB [--autor1 T] [--autor2 T] [--titelwort T] [--schlagwort1 T]"
         " [--schlagwort2 T] [--jahr T] [--herausgeber T] [--signatur T] [--regal NAME]",
         runSearch},
        {"list", "list LIB.KXB autoren|titel|verlag|schlagworte|herausgeber|regale", runList},
        {"import",
         "import IN.csv LIB.KXB [--add] [--force] [--encoding utf-8|windows-1252]"
         " [--delimiter ,|;]",
         runImport},
    };
    return table;
}

} // namespace kxtool
