/*
 * Loads the CUPS client library at run time and fills a table of its function pointers, built once
 * and shared through cupsLibrary(). A library lacking any one function counts as not found, so
 * callers need only check for null.
 */
#include "platform/CupsLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace katalox {
namespace {

std::optional<CupsLibrary> load() {
    // RTLD_NOW resolves every symbol at once; RTLD_LOCAL keeps them out of the global symbol
    // lookup.
    void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return std::nullopt;
    bool complete = true;
    const auto resolve = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        complete = complete && function != nullptr;
    };
    CupsLibrary cups{};
    resolve(cups.getDests2, "cupsGetDests2");
    resolve(cups.getDest, "cupsGetDest");
    resolve(cups.getNamedDest, "cupsGetNamedDest");
    resolve(cups.freeDests, "cupsFreeDests");
    resolve(cups.getOption, "cupsGetOption");
    resolve(cups.addOption, "cupsAddOption");
    resolve(cups.freeOptions, "cupsFreeOptions");
    resolve(cups.printFile2, "cupsPrintFile2");
    if (!complete) {
        dlclose(handle);
        return std::nullopt;
    }
    // Kept loaded for the rest of the run: the functions are used until the end.
    return cups;
}

} // namespace

const CupsLibrary* cupsLibrary() {
    // A function-local static: load runs on the first call only, and a failed load is not tried
    // again.
    static const std::optional<CupsLibrary> cups = load();
    return cups ? &*cups : nullptr;
}

} // namespace katalox
