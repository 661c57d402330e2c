#pragma once

#include "tools/kxtool/MarcCodec.h"
#include "tools/kxtool/WorkMapping.h"

#include "core/Library.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxtool {

// The formats kxtool reads works from and writes them in.
enum class RecordFormat { Csv, Marc, MarcXml, Ris, Bibtex };

// "csv", "marc" (ISO 2709), "marcxml", "ris", "bibtex"; nothing for another name.
std::optional<RecordFormat> recordFormatNamed(std::string_view name);
// The format of a text by its first bytes: "<" MARCXML, a leader of five digits
// with "4500" ISO 2709, a RIS tag line, "@" or "%" BibTeX, else CSV.
RecordFormat detectRecordFormat(std::string_view bytes);

// Takes one work as a reader has read it (the work is filled again afterwards).
using WorkSink = std::function<void(const SourceWork&)>;

// The works of a MARC, RIS or BibTeX text, handed to `take` one at a time;
// MARC goes through the codec. False and `error` set when the text cannot be
// read (some works may have been handed on before).
bool readRecords(std::string_view bytes, RecordFormat format, MarcCodec* codec,
                 const WorkSink& take, std::string& error);
// The library's works in MARCXML, RIS or BibTeX (UTF-8).
std::optional<std::string> writeRecords(const katalox::Library& library, RecordFormat format,
                                        MarcCodec* codec, std::string& error);

} // namespace kxtool
