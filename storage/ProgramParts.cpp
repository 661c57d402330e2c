/*
 * Resolves a helper's path from the running program's folder, read from the /proc/self/exe link,
 * by testing two candidate paths with access.
 */
#include "storage/ProgramParts.h"

#include <unistd.h>

namespace katalox {

std::string programPartPath(std::string_view name, int mode) {
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec)
        return {};
    return programPartPathFrom(folder, name, mode);
}

std::string programPartPathFrom(const std::filesystem::path& programFolder, std::string_view name,
                                int mode) {
    const std::filesystem::path beside = programFolder / name;
    const std::filesystem::path installed =
        programFolder.parent_path() / "libexec" / "katalox" / name;
    // access returns 0 when the mode is allowed, so the installed path is taken only when the path
    // beside is refused and the installed one is allowed.
    if (::access(beside.c_str(), mode) != 0 && ::access(installed.c_str(), mode) == 0)
        return installed.string();
    return beside.string();
}

} // namespace katalox
