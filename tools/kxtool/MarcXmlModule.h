#pragma once

#include "tools/kxtool/MarcRecord.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kxtool {

// What the module kxtool-marcxml.so gives kxtool: the MARCXML reader, which
// needs libxml2. kxtool loads it only to read MARCXML, so that its other
// commands start without libxml2, and a MARCXML import starts no program.
// Both sides are built from this header in the same build; the version and
// the sizes let kxtool refuse a module of another build.
struct MarcXmlModuleInterface {
    // Takes one record; false stops the reading.
    using Take = bool (*)(void* context, const MarcRecord& record);

    int version;
    std::size_t recordSize, fieldSize, subfieldSize;
    // Reads a whole MARCXML text as MarcXmlReader does, handing each record
    // to `take`. False when the text cannot be read (`error` says why in one
    // line) or `take` stopped the reading (`error` empty).
    bool (*read)(const char* bytes, std::size_t size, Take take, void* context, std::string* error);
};

inline constexpr int kMarcXmlModuleVersion = 1;
inline constexpr const char* kMarcXmlModuleName = "kxtool-marcxml.so";
inline constexpr const char* kMarcXmlModuleEntry = "kxtool_marcxml_interface";

// kxtool's side: loads the module on the first read and keeps it loaded until
// the program ends (libxml2 is never unloaded under its own feet).
class MarcXmlModule {
public:
    // `path` of the module; empty: found as kxtool's helper programs are.
    explicit MarcXmlModule(std::string path = {});
    MarcXmlModule(const MarcXmlModule&) = delete;
    MarcXmlModule& operator=(const MarcXmlModule&) = delete;

    // The records of a MARCXML text, handed to `take` one at a time. False
    // and `error` set when the module cannot be loaded or the text read.
    bool read(std::string_view xml, const RecordSink& take, std::string& error);

private:
    bool load(std::string& error);

    std::string m_path;
    const MarcXmlModuleInterface* m_interface = nullptr;
};

} // namespace kxtool
