#pragma once

// Journals that no save of the library LIB.KXB wrote, planted beside it: the
// cases every opener (the core, kxtool check, the window) must leave alone.
// All but "cut short" must be refused; a journal cut short is a save that
// renamed nothing yet.

#include "storage/LibraryJournal.h"
#include "tests/support/CoreTestSupport.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace katalox::testing {

struct HostileJournal {
    const char* what;
    std::function<void()> plant; // writes LIB.KXB-journal (and what it names)
    bool refused;
};

// `libDir` holds LIB.KXB and LIB.KXR; `otherDir` holds victim.conf, which no
// opener may touch.
inline std::vector<HostileJournal> hostileJournals(const std::filesystem::path& libDir,
                                                   const std::filesystem::path& otherDir) {
    namespace fs = std::filesystem;
    const std::string lib = libDir.string();
    const std::string works = lib + "/LIB.KXB";
    const std::string j = works + "-journal";
    const std::string victim = (otherDir / "victim.conf").string();
    const std::string otherDirName = otherDir.string();
    // Well-formed journals (checksum and all) around hostile entries.
    const auto plant = [j](std::vector<JournalEntry> entries) {
        writeBytes(j, journalText(entries, j));
    };
    const auto entry = [](const std::string& key, const std::string& value) {
        return key + " " + std::to_string(value.size()) + " " + value + "\n";
    };
    return {
        {"a file in another folder, no old copy",
         [=] {
             plant({{victim, "", otherDirName + "/.victim.conf.9-1-0.tmp"}});
         },
         true},
        {"the library's file with an outside file as its old copy",
         [=] {
             plant({{works, victim, lib + "/.LIB.KXB.9-1-0.tmp"}});
         },
         true},
        {"the library's file with an outside file as its new copy",
         [=] {
             plant({{works, lib + "/.LIB.KXB.9-1-0.bak", victim}});
             writeBytes(libDir / ".LIB.KXB.9-1-0.bak", "planted");
         },
         true},
        {"another library's files in the same folder",
         [=] {
             writeBytes(libDir / "OTHER.KXB", "other works");
             writeBytes(libDir / ".OTHER.KXB.9-1-0.bak", "old other works");
             plant({{lib + "/OTHER.KXB", lib + "/.OTHER.KXB.9-1-0.bak",
                     lib + "/.OTHER.KXB.9-2-0.tmp"}});
         },
         true},
        {"a copy name of the other file of the pair",
         [=] {
             writeBytes(libDir / ".LIB.KXR.9-1-0.bak", "planted");
             plant({{works, lib + "/.LIB.KXR.9-1-0.bak", lib + "/.LIB.KXB.9-2-0.tmp"}});
         },
         true},
        {"a path relative to some folder of the writer",
         [=] {
             plant({{"../other/victim.conf", "", "../other/.victim.conf.9-1-0.tmp"}});
         },
         true},
        {"a path that climbs out through ..",
         [=] {
             plant({{lib + "/../other/LIB.KXB", "", lib + "/../other/.LIB.KXB.9-1-0.tmp"}});
             writeBytes(otherDir / "LIB.KXB", "someone else's");
         },
         true},
        {"a wrong checksum",
         [=] {
             std::string text = journalText({{works, "", lib + "/.LIB.KXB.9-1-0.tmp"}}, j);
             text[text.size() - 2] = text[text.size() - 2] == '0' ? '1' : '0';
             writeBytes(j, text);
         },
         true},
        {"too large",
         [=] {
             plant({{works, "", lib + "/.LIB.KXB.9-1-0.tmp" + std::string(70000, 'x')}});
         },
         true},
        {"a folder", [=] { fs::create_directory(j); }, true},
        {"not a journal at all", [=] { writeBytes(j, "#!/bin/sh\nrm -rf ~\n"); }, true},
        {"cut short",
         [=] { writeBytes(j, "katalox journal 1\n" + entry("file", "LIB.KXB") + "old 2"); }, false},
    };
}

} // namespace katalox::testing
