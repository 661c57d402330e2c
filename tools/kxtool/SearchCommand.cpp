// kxtool search: the works that satisfy the given criteria, as the search
// dialog finds them, one line each: catalogue position, tab, result line.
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

std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

struct CriterionOption {
    const char* option;
    std::size_t longest; // the search dialog takes no more characters
    bool trimmed;        // the dialog trims every criterion but the shelf name
    void (*set)(Suchattribute&, std::string_view);
};

constexpr std::array<CriterionOption, 9> kOptions = {{
    {"--autor1", criterionLimit(Criterion::Autor1), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Autor1, t); }},
    {"--autor2", criterionLimit(Criterion::Autor2), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Autor2, t); }},
    {"--titelwort", criterionLimit(Criterion::Titelwort), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Titelwort, t); }},
    {"--schlagwort1", criterionLimit(Criterion::Schlagwort1), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Schlagwort1, t); }},
    {"--schlagwort2", criterionLimit(Criterion::Schlagwort2), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Schlagwort2, t); }},
    {"--jahr", criterionLimit(Criterion::Jahr), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Jahr, t); }},
    {"--herausgeber", criterionLimit(Criterion::Herausgeber), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Herausgeber, t); }},
    {"--signatur", criterionLimit(Criterion::Signatur), true,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Signatur, t); }},
    {"--regal", criterionLimit(Criterion::Regal), false,
     [](Suchattribute& s, std::string_view t) { katalox::setCriterion(s.Regal, t); }},
}};

} // namespace

int runSearch(const Args& args, Io& io) {
    if (args.empty() || args.size() % 2 == 0)
        return usage(io, "search");
    Suchattribute criteria;
    criteria.clear();
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const CriterionOption* option = nullptr;
        for (const CriterionOption& o : kOptions)
            if (args[i] == o.option)
                option = &o;
        if (!option)
            return usage(io, "search");
        const std::optional<std::string> text = fromUtf8(args[i + 1]);
        if (!text) {
            fail(io, args[i] + ": \"" + args[i + 1] +
                         "\" holds a character that Windows-1252 "
                         "cannot hold");
            return 2;
        }
        const std::string_view value = option->trimmed ? trimBlanks(*text) : *text;
        if (value.size() > option->longest)
            return fail(io, args[i] + ": longer than " + std::to_string(option->longest) +
                                " characters");
        option->set(criteria, value);
    }
    katalox::PosixFileSystem fs;
    return searchPair(args[0], criteria, fs, io);
}

int searchPair(const std::string& worksPath, const katalox::Suchattribute& criteria,
               katalox::FileSystem& fs, Io& io) {
    using namespace katalox;
    Library library;
    if (!loadPair(worksPath, library, io, fs))
        return 1;
    const std::string_view regal = criterionText(criteria.Regal);
    if (hasLetterOrDigit(regal) && !library.shelves.shelfNameExists(regal))
        io.err << "kxtool: no shelf is called \"" << toUtf8(regal) << "\"; no work is found\n";
    Suchergebnis result;
    searchCatalogue(library, criteria, result);
    OutputText output(io);
    for (int i = 0; i < result.count(); ++i) {
        std::string& text = output.text();
        text += std::to_string(result.Werkpositionen()[static_cast<std::size_t>(i)]);
        text += '\t';
        appendUtf8(text, result.line(i));
        output.endLine();
    }
    return output.finish();
}

} // namespace kxtool
