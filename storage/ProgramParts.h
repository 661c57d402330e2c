#pragma once

#include <string>
#include <string_view>

namespace katalox {

// The full path of a part of the programs that is no command of its own (a
// helper program, or a module loaded with dlopen) that `access` allows in
// `mode`: beside the running program (the build and release folders), else in
// the installed package's libexec folder (bin/../libexec/katalox); the first
// when neither is. No other folder is searched.
std::string programPartPath(std::string_view name, int mode);

} // namespace katalox
