/*
 * Feeds catalogue records into a library through WorkIntake, one record at a time. begin creates
 * an Intake that copies the library's shelves into a private ShelfList and attaches a WorkIntake
 * to the catalogue. add turns each SourceWork's value lists into one text per field, fits or
 * converts that text, writes warnings and refusals, and passes the texts to the intake, which
 * gathers accepted works in added. finish stores those works in the library only when the run
 * qualifies. add and finish dereference m_intake, so begin must come first.
 */
#include "tools/kxtool/RecordImport.h"

#include "tools/kxtool/FieldFit.h"
#include "tools/kxtool/Windows1252Text.h"
#include "tools/kxtool/WorkIntake.h"

#include <algorithm>
#include <ostream>

namespace kxtool {

using namespace katalox;

namespace {

// This is how many title words a message shows.
constexpr std::size_t kTitleWords = 4;

// The texts joined; empty ones are left out, but for lines.
std::string joined(const std::vector<std::string>& values, const char* separator,
                   bool keepEmpty = false) {
    // With keepEmpty, empty values stay as empty parts: {"a", "", "b"} joined by "\n" gives
    // "a\n\nb", and without it gives "a\nb".
    std::string out;
    bool first = true;
    for (const std::string& v : values) {
        if (v.empty() && !keepEmpty)
            continue;
        if (!first)
            out += separator;
        out += v;
        first = false;
    }
    return out;
}

} // namespace

// Only the first Titel value is used, and runs of blanks are skipped: "  Die   Geschichte der
// Stadtbaukunst heute" gives "Die Geschichte der Stadtbaukunst".
std::string RecordImport::titleWords(const SourceWork& work) {
    const std::vector<std::string>& titles = work[WorkField::Titel];
    const std::string title = titles.empty() ? std::string() : titles.front();
    std::string out;
    std::size_t words = 0;
    for (std::size_t at = 0; at < title.size() && words < kTitleWords;) {
        const std::size_t start = title.find_first_not_of(' ', at);
        if (start == std::string::npos)
            break;
        // find gives npos for the last word; min clamps it to the end of the title.
        const std::size_t end = std::min(title.find(' ', start), title.size());
        out += (out.empty() ? "" : " ") + title.substr(start, end - start);
        ++words;
        at = end;
    }
    return out.empty() ? "no title" : printable(out);
}

// Holds the state shared by begin, add and finish: the target library, the message stream, the
// working shelf list, the intake, and the works it has accepted.
struct RecordImport::Intake {
    Library& library;
    std::ostream& messages;
    ShelfList shelves;
    std::optional<WorkIntake> intake;
    WorkIntake::Taken added;

    Intake(Library& lib, std::ostream& out) : library(lib), messages(out) {
        const PackedCollection* own = library.shelves.collection();
        // The intake works on a copy of the shelves, or on an empty collection when the library
        // has none, so library.shelves stays unchanged until finish stores the result.
        shelves.adopt(own ? own->copy() : std::make_unique<PackedCollection>());
        WorkIntake::Options options;
        options.originText = " by record ";
        // The intake is configured to take nothing from a refused record, and to name the source
        // as " by record " in its texts.
        options.refusedTakeNothing = true;
        intake.emplace(shelves, &library.catalogue, options);
    }
};

RecordImport::RecordImport(Options options) : m_options(std::move(options)) {}

RecordImport::~RecordImport() = default;

void RecordImport::begin(Library& library, std::ostream& messages) {
    m_intake = std::make_unique<Intake>(library, messages);
    // The counters are reset, so one RecordImport can be used for several runs.
    m_records = m_worksAdded = m_refused = 0;
}

bool RecordImport::run(const std::vector<SourceWork>& works, Library& library,
                       std::ostream& messages) {
    begin(library, messages);
    for (const SourceWork& work : works)
        add(work);
    return finish();
}

void RecordImport::add(const SourceWork& work) {
    // Records are numbered from 1 in the order add is called, including records that are later
    // refused.
    const int n = ++m_records;
    std::ostream& messages = m_intake->messages;
    // "RECORD N (first title words): ", made only for a record that has a message.
    std::string head;
    // The head is built the first time a record has something to say. place is WorkIntake::kShelf,
    // WorkIntake::kWhole, or a WorkField index whose name is printed.
    const auto say = [&](int place, const std::string& text) {
        if (head.empty())
            head = "RECORD " + std::to_string(n) + " (" + titleWords(work) + "): ";
        messages << head;
        if (place == WorkIntake::kShelf)
            messages << "Regal: ";
        else if (place != WorkIntake::kWhole)
            messages << fieldName(static_cast<WorkField>(place)) << ": ";
        messages << text << '\n';
    };

    WorkIntake::Texts texts;
    // Each mapping fills at most one slot of texts.fields; a field with no values stays nullopt.
    for (const FieldMapping& m : fieldMappings()) {
        const std::vector<std::string>& values = work[m.field];
        if (values.empty())
            continue;
        const int place = static_cast<int>(m.field);
        std::optional<std::string>& target = texts.fields[static_cast<std::size_t>(place)];
        std::string text;
        switch (m.combine) {
        case Combine::Names:
            text = joined(values, ", ");
            break;
        // Repeated keywords are dropped and the first order is kept: {"a", "b", "a"} gives "a, b".
        case Combine::Keywords: {
            std::vector<std::string> once;
            for (const std::string& v : values)
                if (std::find(once.begin(), once.end(), v) == once.end())
                    once.push_back(v);
            text = joined(once, ", ");
            break;
        }
        case Combine::Lines:
            text = joined(values, "\n", true);
            break;
        case Combine::Title:
            text = joined(values, ". ");
            break;
        case Combine::First:
            text = values.front();
            break;
        // A number that is empty or longer than the field allows only warns and leaves the field
        // empty; the record is not refused. For Jahr, the result of numberFor goes to the intake
        // unchecked here.
        case Combine::Number: {
            const std::string number = numberFor(m.field, values.front());
            if (m.field != WorkField::Jahr &&
                (number.empty() || number.size() > mostCharacters(m.field))) {
                say(place, "\"" + printable(values.front()) + "\" gives no number of at most " +
                               std::to_string(mostCharacters(m.field)) + " digits; left empty");
                continue;
            }
            target = number;
            continue;
        }
        }
        // The call number is not passed to fitToField. It is converted from UTF-8 as it stands,
        // and a character the conversion cannot hold refuses the record.
        if (m.field == WorkField::Signatur) {
            target = fromUtf8(text);
            if (!target) {
                say(place, "refused: \"" + printable(text) + "\" is not a call number");
                texts.faulty = true;
            }
            continue;
        }
        // For other fields, a refusal marks the record faulty, and each change fitToField made is
        // reported as a warning before the fitted text is kept.
        FittedText fitted = fitToField(text, m.field);
        if (!fitted.refusal.empty()) {
            say(place, "refused: " + fitted.refusal);
            texts.faulty = true;
            continue;
        }
        for (const std::string& change : fitted.changes)
            say(place, change);
        target = std::move(fitted.text);
    }
    // Only a record without a call number gets the default shelf from the options, which may
    // itself be unset.
    if (!texts.fields[static_cast<std::size_t>(WorkField::Signatur)])
        texts.shelf = m_options.shelf;

    const auto refuse = [&](int place, const std::string& reason) {
        say(place, "refused: " + reason);
    };
    // The intake reports its own refusals through refuse, with the same record head, and returns
    // false for a refused record.
    if (!m_intake->intake->take(texts, n, refuse, &m_intake->added))
        ++m_refused;
}

// Returns false, and leaves the library untouched, when no work was taken, or when any record was
// refused without skipBad. For example, 5 records with 1 refused return false, but with skipBad
// the accepted works are stored.
bool RecordImport::finish() {
    Intake& in = *m_intake;
    if (in.added.ends.empty() || (m_refused > 0 && !m_options.skipBad))
        return false;
    m_worksAdded = WorkIntake::store(in.library, in.shelves, in.library.catalogue.collection(),
                                     std::move(in.added));
    return true;
}

} // namespace kxtool
