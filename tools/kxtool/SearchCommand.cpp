// kxtool search: the works that satisfy the given criteria, as the search
// dialog finds them, one line each: catalogue position, tab, result line.
#include "tools/kxtool/CommandLine.h"
#include "tools/kxtool/SearchCriteria.h"
#include "tools/kxtool/ToolSupport.h"
#include "tools/kxtool/Windows1252Text.h"

#include "core/Search.h"

#include <array>
#include <ostream>

namespace kxtool {
namespace {

using katalox::Criterion;
using katalox::criterionLimit;
using katalox::Suchattribute;

// Only blanks are trimmed, not tabs: "  a b  " gives "a b", and a text of only blanks gives an
// empty view.
std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// kCriteria[i] belongs to kCriterionOptions[i].
struct CriterionRule {
    std::size_t longest; // the search dialog takes no more characters
    bool trimmed;        // the dialog trims every criterion but the shelf name
    // This function stores the text into its own member of Suchattribute through
    // katalox::setCriterion.
    void (*set)(Suchattribute&, std::string_view);
};

// The entries must stay in the order of kCriterionOptions, because index i links each option to
// its rule. Only the shelf rule is left untrimmed.
constexpr std::array<CriterionRule, 9> kCriteria = {{
    {criterionLimit(Criterion::Autor1), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Autor1, t); }},
    {criterionLimit(Criterion::Autor2), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Autor2, t); }},
    {criterionLimit(Criterion::Titelwort), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Titelwort, t); }},
    {criterionLimit(Criterion::Schlagwort1), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Schlagwort1, t); }},
    {criterionLimit(Criterion::Schlagwort2), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Schlagwort2, t); }},
    {criterionLimit(Criterion::Jahr), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Jahr, t); }},
    {criterionLimit(Criterion::Herausgeber), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Herausgeber, t); }},
    {criterionLimit(Criterion::Signatur), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Signatur, t); }},
    {criterionLimit(Criterion::Regal), false,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Regal, t); }},
}};
// Only the counts are checked; matching the order is left to the two tables.
static_assert(kCriterionOptions.size() == kCriteria.size());

} // namespace

bool readCriteria(const CommandLine& line, std::string_view command, Suchattribute& criteria,
                  bool& any, Io& io) {
    // criteria is cleared first, so an option that is not given leaves its criterion empty.
    criteria.clear();
    any = false;
    for (std::size_t i = 0; i < kCriteria.size(); ++i) {
        const std::string* given = line.value(kCriterionOptions[i].name);
        if (!given)
            continue;
        any = true;
        const std::string option = "--" + std::string(kCriterionOptions[i].name);
        // The value is converted before it is trimmed and measured, so the limit counts
        // Windows-1252 characters: "Müller" is 7 UTF-8 bytes but 6 characters here.
        const std::optional<std::string> text = fromUtf8(*given);
        if (!text) {
            wrongUsage(io, command,
                       option + ": \"" + printable(*given) +
                           "\" holds a character that Windows-1252 cannot hold");
            return false;
        }
        const CriterionRule& rule = kCriteria[i];
        const std::string_view value = rule.trimmed ? trimBlanks(*text) : *text;
        // The length is checked after trimming, so blanks around a value do not count against the
        // limit, except for the shelf name.
        if (value.size() > rule.longest) {
            wrongUsage(io, command,
                       option + ": longer than " + std::to_string(rule.longest) + " characters");
            return false;
        }
        // any was set before the checks, so an option given as only blanks still counts as given
        // and stores an empty criterion.
        rule.set(criteria, value);
    }
    return true;
}

int runSearch(const CommandLine& line, Io& io) {
    Suchattribute criteria;
    bool any = false;
    if (!readCriteria(line, "search", criteria, any, io))
        return kExitUsage;
    katalox::PosixFileSystem fs;
    // The library path is the first operand; readCriteria has already reported any bad criterion
    // as wrong usage.
    return searchPair(line.operand(0), criteria, fs, io);
}

int searchPair(const std::string& worksPath, const katalox::Suchattribute& criteria,
               katalox::FileSystem& fs, Io& io) {
    using namespace katalox;
    Library library;
    // loadPair has already written the reason, so the status is simply 1.
    if (!loadPair(worksPath, library, io, fs))
        return 1;
    const std::string_view regal = criterionText(criteria.Regal);
    // An unknown shelf name only warns and the search still runs. A name without a letter or digit
    // is not checked at all.
    if (hasLetterOrDigit(regal) && !library.shelves.shelfNameExists(regal))
        io.err << "kxtool: no shelf is called \"" << toUtf8(regal) << "\"; no work is found\n";
    Suchergebnis result;
    searchCatalogue(library, criteria, result);
    OutputText output(io);
    // OutputText writes the lines in blocks; the status comes from finish, so a failed write is
    // reported as a failure.
    for (int i = 0; i < result.count(); ++i) {
        std::string& text = output.text();
        // Positions count from 0, as the command's help text says.
        text += std::to_string(result.werkpositionen()[static_cast<std::size_t>(i)]);
        text += '\t';
        appendShownUtf8(text, result.line(i));
        output.endLine();
    }
    return output.finish();
}

extern const Command searchCommand;
// The search command takes the nine criterion options and runs runSearch.
const Command searchCommand{
    "search",
    "LIB.KXB",
    "find works as the search dialog does",
    "Finds the works that satisfy every given criterion, as the program's search\n"
    "dialog does, and prints one line per work: its catalogue position (0 for the\n"
    "first), a tab and the result line. No criterion finds every work.",
    kCriterionOptions,
    1,
    1,
    runSearch,
};

} // namespace kxtool
