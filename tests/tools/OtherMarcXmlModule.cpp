// A module with the entry of kxtool-marcxml.so from another build (another
// version of the interface), which kxtool must refuse.
#include "tools/kxtool/MarcXmlModule.h"

namespace {

bool neverRead(const char*, std::size_t, kxtool::MarcXmlModuleInterface::Take, void*,
               std::string* error) {
    *error = "read by the module of another build";
    return false;
}

constexpr kxtool::MarcXmlModuleInterface kInterface{
    kxtool::kMarcXmlModuleVersion + 1, sizeof(kxtool::MarcRecord),
    sizeof(kxtool::MarcRecord::Field), sizeof(kxtool::MarcRecord::Subfield), neverRead};

} // namespace

extern "C" __attribute__((visibility("default"))) const kxtool::MarcXmlModuleInterface*
kxtool_marcxml_interface() {
    return &kInterface;
}
