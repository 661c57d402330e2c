// kxtool-marcxml.so: the MARCXML reader (libxml2) that kxtool loads for a
// MARCXML import. It shows one symbol, the entry below; all else, the copies
// of MarcRecord's code included, stays inside.
#include "tools/kxtool/MarcXmlModule.h"
#include "tools/kxtool/MarcXmlReader.h"

#include <new>

namespace {

bool readMarcXml(const char* bytes, std::size_t size, kxtool::MarcXmlModuleInterface::Take take,
                 void* context, std::string* error) {
    // Nothing is thrown back into kxtool.
    try {
        kxtool::MarcXmlReader reader([&](const kxtool::MarcRecord& record) {
            if (!take(context, record))
                reader.stop();
        });
        if (reader.feed({bytes, size}) && reader.finish())
            return true;
        *error = reader.error();
    } catch (const std::bad_alloc&) {
        *error = "not enough memory to read the MARCXML";
    } catch (...) {
        *error = "the MARCXML cannot be read";
    }
    return false;
}

constexpr kxtool::MarcXmlModuleInterface kInterface{
    kxtool::kMarcXmlModuleVersion, sizeof(kxtool::MarcRecord), sizeof(kxtool::MarcRecord::Field),
    sizeof(kxtool::MarcRecord::Subfield), readMarcXml};

} // namespace

extern "C" __attribute__((visibility("default"))) const kxtool::MarcXmlModuleInterface*
kxtool_marcxml_interface() {
    return &kInterface;
}
