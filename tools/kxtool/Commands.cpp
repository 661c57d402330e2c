#include "tools/kxtool/Command.h"

#include <array>

namespace kxtool {

// Each defined in its <Name>Command.cpp, beside the function that runs it.
extern const Command genCommand;
extern const Command dumpCommand;
extern const Command checkCommand;
extern const Command searchCommand;
extern const Command listCommand;
extern const Command importCommand;
extern const Command fetchCommand;
extern const Command printCommand;

std::span<const Command* const> commands() {
    static const std::array<const Command*, 8> table = {
        &genCommand,  &dumpCommand,   &checkCommand, &searchCommand,
        &listCommand, &importCommand, &fetchCommand, &printCommand,
    };
    return table;
}

} // namespace kxtool
