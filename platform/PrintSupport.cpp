#include "platform/PrintSupport.h"

#include "storage/ProgramParts.h"

#include <dlfcn.h>
#include <unistd.h>

namespace katalox {
namespace {

const PrintSupport*& linkedSupport() {
    static const PrintSupport* support = nullptr;
    return support;
}

const PrintSupport* loadModule() {
    // By its full path: dlopen searches no folder for it. A shared object is
    // installed readable, not executable.
    const std::string path = programPartPath("katalox-print.so", R_OK);
    if (path.empty())
        return nullptr;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    using Entry = const PrintSupport* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kPrintSupportEntry));
    const PrintSupport* support = entry ? entry() : nullptr;
    if (!support)
        ::dlclose(handle);
    // Otherwise kept loaded for the rest of the run: its devices and dialogs
    // are used until the end.
    return support;
}

} // namespace

const PrintSupport* printSupport() {
    if (linkedSupport())
        return linkedSupport();
    static const PrintSupport* const module = loadModule();
    return module;
}

void useLinkedPrintSupport(const PrintSupport& support) {
    linkedSupport() = &support;
}

} // namespace katalox
