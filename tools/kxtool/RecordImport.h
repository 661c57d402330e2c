#pragma once

#include "tools/kxtool/WorkMapping.h"

#include "core/Library.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kxtool {

// Adds the works of catalogue records (MARC 21, RIS, BibTeX) to a library. Each
// text is fitted to its field (fitToField: plain forms, cut at a word boundary;
// each change a warning), then the work passes the same rules as a CSV row
// (WorkIntake). A record is refused when a character has no plain form or a
// rule of the intake fails. Warnings and refusals go to `messages` as
// "RECORD N (first title words): Feld: what"; a refusal's text begins with
// "refused: ".
class RecordImport {
public:
    struct Options {
        std::optional<std::string> shelf; // Windows-1252; for records without call number
        bool skipBad = false;             // store the sound works when some are refused
    };

    explicit RecordImport(Options options);
    ~RecordImport();

    // The works are taken one at a time as the records are read: begin(), then
    // add() for each, then finish(), which stores the works taken in the
    // library. True when the library was changed: every record sound, or with
    // skipBad at least one work taken.
    void begin(katalox::Library& library, std::ostream& messages);
    void add(const SourceWork& work);
    bool finish();
    // All of that for the works given.
    bool run(const std::vector<SourceWork>& works, katalox::Library& library,
             std::ostream& messages);

    int records() const { return m_records; }
    int worksAdded() const { return m_worksAdded; }
    int refused() const { return m_refused; }

    // "Die Geschichte der Stadtbaukunst" → the first words for messages.
    static std::string titleWords(const SourceWork& work);

private:
    struct Intake; // what is kept from begin() to finish()

    Options m_options;
    std::unique_ptr<Intake> m_intake;
    int m_records = 0;
    int m_worksAdded = 0;
    int m_refused = 0;
};

} // namespace kxtool
