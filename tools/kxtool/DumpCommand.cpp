// kxtool dump: the shelves, then the works, as CSV in UTF-8.
#include "tools/kxtool/ToolSupport.h"

#include <ostream>

namespace kxtool {

int runDump(const Args& args, Io& io) {
    if (args.size() != 1)
        return usage(io, "dump");
    katalox::PosixFileSystem fs;
    return dumpPair(args[0], fs, io);
}

int dumpPair(const std::string& worksPath, katalox::FileSystem& fs, Io& io) {
    using namespace katalox;
    Library library;
    if (!loadPair(worksPath, library, io, fs))
        return 1;

    std::string text = csvRecord({"Name", "Kurzbezeichnung", "LetzteNummer"});
    if (const PackedCollection* shelves = library.shelves.collection()) {
        for (const std::string_view entry : *shelves) {
            ShelfRecord r;
            unpackShelf(entry, r);
            text += csvRecord({r.Name, r.Kurzbezeichnung, r.LetzteNummer});
        }
    }
    text += "\r\n";
    std::vector<std::string> fields;
    for (int k = 0; k < kWorkFieldCount; ++k)
        fields.emplace_back(fieldName(static_cast<WorkField>(k)));
    text += csvRecord(fields);
    if (const PackedCollection* works = library.catalogue.collection()) {
        WorkRecord r;
        for (const std::string_view entry : *works) {
            unpackWork(entry, r);
            for (int k = 0; k < kWorkFieldCount; ++k)
                fields[static_cast<std::size_t>(k)] = fieldText(r, static_cast<WorkField>(k));
            text += csvRecord(fields);
        }
    }
    return writeOutput(io, text);
}

} // namespace kxtool
