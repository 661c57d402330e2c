#include "Command.h"

namespace kxtool {

int runGen(const Args& args, Io& io);
int runDump(const Args& args, Io& io);
int runCheck(const Args& args, Io& io);

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"gen", "gen N OUT.KXB [--seed S] [--shelves K]", runGen},
        {"dump", "dump LIB.KXB", runDump},
        {"check", "check LIB.KXB", runCheck},
    };
    return table;
}

} // namespace kxtool
