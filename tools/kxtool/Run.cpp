#include "tools/kxtool/Command.h"
#include "tools/kxtool/ToolSupport.h"

#include <ostream>

namespace kxtool {

int run(const Args& args, Io& io) {
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        std::ostream& s = args.empty() ? io.err : io.out;
        for (const Command& c : commands())
            s << "usage: kxtool " << c.usage << '\n';
        return args.empty() ? 1 : 0;
    }
    for (const Command& c : commands())
        if (args[0] == c.name)
            return c.run(Args(args.begin() + 1, args.end()), io);
    return fail(io, "unknown command \"" + args[0] + "\" (kxtool help lists them)");
}

} // namespace kxtool
