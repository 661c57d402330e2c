/*
 * Loads the MARCXML reader module on demand with dlopen and passes its records to a RecordSink.
 * load() resolves the path, opens the library, calls its entry symbol, and accepts the interface
 * only when its version and all three struct sizes match this build; once accepted, the handle is
 * never closed. read() adapts the module's C-style callback: takeRecord catches anything the sink
 * throws, stores it in Reading and returns false so the module stops, and read rethrows it after
 * the module returns, so no exception crosses the library boundary.
 */
#include "tools/kxtool/MarcXmlModule.h"

#include "tools/kxtool/ToolSupport.h"

#include <dlfcn.h>

#include <exception>

namespace kxtool {
namespace {

// What a read hands through the module back to the taker: the taker, and
// what it threw (which must not pass through libxml2).
struct Reading {
    const RecordSink* take;
    std::exception_ptr thrown;
};

bool takeRecord(void* context, const MarcRecord& record) {
    Reading& reading = *static_cast<Reading*>(context);
    try {
        (*reading.take)(record);
        return true;
    } catch (...) {
        reading.thrown = std::current_exception();
        return false;
    }
}

} // namespace

MarcXmlModule::MarcXmlModule(std::string path) : m_path(std::move(path)) {}

bool MarcXmlModule::load(std::string& error) {
    // A failed load leaves m_interface null, so the next read tries again.
    if (m_interface)
        return true;
    if (m_path.empty())
        m_path = helperModule(kMarcXmlModuleName);
    // An absolute path: dlopen searches no folder for it.
    void* handle = dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("MARCXML needs ") + kMarcXmlModuleName +
                ", which cannot be loaded: " + (why ? why : m_path);
        return false;
    }
    using Entry = const MarcXmlModuleInterface* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, kMarcXmlModuleEntry));
    const MarcXmlModuleInterface* interface = entry ? entry() : nullptr;
    if (!interface || interface->version != kMarcXmlModuleVersion ||
        interface->recordSize != sizeof(MarcRecord) ||
        interface->fieldSize != sizeof(MarcRecord::Field) ||
        interface->subfieldSize != sizeof(MarcRecord::Subfield) || !interface->read) {
        // A module that does not match is closed again, so none of its code is used.
        dlclose(handle);
        error = m_path + " is not the MARCXML module of this kxtool";
        return false;
    }
    m_interface = interface;
    return true;
}

bool MarcXmlModule::read(std::string_view xml, const RecordSink& take, std::string& error) {
    if (!load(error))
        return false;
    Reading reading{&take, {}};
    std::string message;
    const bool read = m_interface->read(xml.data(), xml.size(), takeRecord, &reading, &message);
    // The sink's own exception takes precedence; in that case the module's message is empty.
    if (reading.thrown)
        std::rethrow_exception(reading.thrown);
    if (!read)
        error = message;
    return read;
}

} // namespace kxtool
