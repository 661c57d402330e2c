#pragma once

// Runs kxtool in the test's process and keeps what it printed.

#include "tools/kxtool/Command.h"

#include <sstream>
#include <string>
#include <vector>

namespace katalox::testing {

struct KxResult {
    int code;
    std::string out, err;
};

inline KxResult kx(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    kxtool::Io io{out, err};
    const int code = kxtool::run(args, io);
    return {code, out.str(), err.str()};
}

} // namespace katalox::testing
