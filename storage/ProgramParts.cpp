#include "storage/ProgramParts.h"

#include <unistd.h>

#include <filesystem>

namespace katalox {

std::string programPartPath(std::string_view name, int mode) {
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    const std::filesystem::path beside = folder / name;
    const std::filesystem::path installed = folder.parent_path() / "libexec" / "katalox" / name;
    if (!ec && ::access(beside.c_str(), mode) != 0 && ::access(installed.c_str(), mode) == 0)
        return installed.string();
    return beside.string();
}

} // namespace katalox
