#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace katalox {

// The full path of a part of the programs that is no command of its own (a
// helper program, or a module loaded with dlopen) that `access` allows in
// `mode`: beside the running program (the build and release folders), else in
// the installed package's libexec folder (bin/../libexec/katalox); the first
// when neither is; empty when the program's own folder is unknown. No other
// folder is searched.
std::string programPartPath(std::string_view name, int mode);

// The same for a program in `programFolder`.
std::string programPartPathFrom(const std::filesystem::path& programFolder, std::string_view name,
                                int mode);

} // namespace katalox
