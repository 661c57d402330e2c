/*
 * Checks print's command line in a fixed order (which printout, --start, which works, which
 * output), and stops at the first wrong use with one usage line and nothing handed on.
 * printArguments turns a checked line back into an argument list for kxtool-print. There,
 * PreparedPrint::prepare parses that list again with the same printCommand, repeats the same
 * checks, reads the library and picks the works. positions() and labelTexts() have something to
 * give only after prepare has returned success for a printout that selects works.
 */
#include "tools/kxtool/PrintRequest.h"

#include "tools/kxtool/CommandLine.h"
#include "tools/kxtool/SearchCriteria.h"
#include "tools/kxtool/Windows1252Text.h"

#include "core/WorkRecord.h"
#include "storage/FileSystem.h"

#include <string_view>

namespace kxtool {

namespace {

constexpr int kFirstPlaceLast = 10;

// Reports wrong usage of print; nothing to hand on.
std::nullopt_t wrong(Io& io, const std::string& message) {
    wrongUsage(io, "print", message);
    return std::nullopt;
}

// The printout the options choose: --labels, --report KIND or --list KIND, one of them.
std::optional<Printout> readPrintout(const CommandLine& line, PrintRequest& request, Io& io) {
    const std::string* report = line.value("report");
    const std::string* list = line.value("list");
    // The bools add as 0 or 1, so exactly one of the three must be given: --labels with --list
    // gives 2, and none at all gives 0.
    if (line.has("labels") + (report != nullptr) + (list != nullptr) != 1)
        return wrong(io, "choose one printout: --labels, --report library|found|work or "
                         "--list KIND");
    if (line.has("labels"))
        return Printout::Labels;
    if (list) {
        const auto kind = listKindNamed(*list);
        if (!kind)
            return wrong(io, "no list is called \"" + printable(*list) + "\"; the lists are " +
                                 listKindNames());
        request.listKind = *kind;
        return Printout::IndexList;
    }
    // Here the count was 1 and neither --labels nor --list was given, so --report carries the
    // value.
    if (*report == "library")
        return Printout::LibraryReport;
    if (*report == "found")
        return Printout::FoundReport;
    if (*report == "work")
        return Printout::WorkReport;
    return wrong(io, "no report is called \"" + printable(*report) +
                         "\"; the reports are library, found and work");
}

// Which works the printout takes, and whether that fits the printout.
std::optional<WorkSelection> readSelection(const CommandLine& line, Printout printout, Io& io) {
    WorkSelection s;
    // Operand 0 is the library file, so call numbers start at operand 1.
    for (std::size_t i = 1; i < line.operands().size(); ++i) {
        const std::string& word = line.operand(i);
        const auto text = fromUtf8(word);
        // This message stands when the word is not valid UTF-8; when it is, parseCallNumberRange
        // replaces it with its own reason.
        PrintError error{kExitUsage, "\"" + printable(word) +
                                         "\" is neither a call number (RO-12) nor a range of "
                                         "them (RO-1..RO-40)"};
        const auto range = text ? parseCallNumberRange(*text, error) : std::nullopt;
        if (!range)
            return wrong(io, error.message);
        s.ranges.push_back(*range);
    }
    if (const std::string* code = line.value("shelf")) {
        const auto text = fromUtf8(*code);
        s.shelfCode = text ? parseShelfCode(*text) : std::nullopt;
        if (!s.shelfCode)
            return wrong(io, "--shelf \"" + printable(*code) + "\": a shelf code is two letters");
    }
    katalox::Suchattribute criteria;
    bool anyCriterion = false;
    // readCriteria reports its own error. The criteria are kept only when some criterion was
    // given, so an empty set does not count as a kind below.
    if (!readCriteria(line, "print", criteria, anyCriterion, io))
        return std::nullopt;
    if (anyCriterion)
        s.criteria = criteria;

    // Counts how many of the three sources were given, 0 to 3; "RO-12 --shelf RO" gives 2.
    const int kinds = !s.ranges.empty() + s.shelfCode.has_value() + s.criteria.has_value();
    switch (printout) {
    case Printout::Labels:
        if (kinds == 0)
            return wrong(io, "--labels: give call numbers or ranges, --shelf CODE or search "
                             "criteria");
        if (kinds > 1)
            return wrong(io, "--labels: call numbers, --shelf and search criteria do not go "
                             "together");
        break;
    case Printout::FoundReport:
        if (!s.criteria || kinds > 1)
            return wrong(io, "--report found prints the works that search criteria find; give "
                             "those alone");
        break;
    case Printout::WorkReport:
        // A range is refused even when it names one number: "RO-5..RO-5" has single false.
        if (s.ranges.size() != 1 || !s.ranges[0].single || kinds > 1)
            return wrong(io, "--report work prints one work: give its call number alone");
        break;
    case Printout::LibraryReport:
    case Printout::IndexList:
        if (kinds > 0)
            return wrong(io, "--report library and --list take no call numbers, shelf or search "
                             "criteria");
        break;
    }
    return s;
}

} // namespace

std::optional<PrintRequest> readPrintRequest(const CommandLine& line, Io& io) {
    PrintRequest request;
    request.worksPath = line.operand(0);
    const auto printout = readPrintout(line, request, io);
    if (!printout)
        return std::nullopt;
    request.printout = *printout;
    // The value's range is checked before the printout kind, so "--start 11 --report library" is
    // refused for its number.
    if (const std::string* place = line.value("start")) {
        const auto number = parseNumber(*place, 1, kFirstPlaceLast);
        if (!number)
            return wrong(io, "--start \"" + printable(*place) +
                                 "\": the first free place of a sheet is one of 1 to 10");
        if (request.printout != Printout::Labels)
            return wrong(io, "--start: only labels have places on a sheet");
        request.firstPlace = static_cast<int>(*number);
    }
    auto selection = readSelection(line, request.printout, io);
    if (!selection)
        return std::nullopt;
    request.selection = std::move(*selection);
    const std::string* pdf = line.value("pdf");
    const std::string* queue = line.value("printer");
    // Equal presence means both or neither was given; each is refused.
    if ((pdf != nullptr) == (queue != nullptr))
        return wrong(io, "choose one output: --pdf FILE or --printer [QUEUE]");
    if (pdf) {
        // An empty --printer value names the default queue, but an empty --pdf value names no
        // file.
        if (pdf->empty())
            return wrong(io, "--pdf needs the name of a file");
        request.pdfPath = *pdf;
    } else {
        request.queue = *queue;
    }
    return request;
}

// Options come out in printCommand's order, not the order typed. An option whose value spec is
// empty is written as --name alone, any other as --name=value.
Args printArguments(const CommandLine& line) {
    Args args;
    for (const Option& o : printCommand.options)
        if (const std::string* value = line.value(o.name))
            args.push_back("--" + std::string(o.name) + (o.value.empty() ? "" : "=" + *value));
    // The "--" ends the options, so an operand that begins with '-' still reaches kxtool-print as
    // an operand; the library path comes first among the operands.
    args.push_back("--");
    args.insert(args.end(), line.operands().begin(), line.operands().end());
    return args;
}

int PreparedPrint::prepare(const Args& args, Io& io) {
    std::string problem;
    const auto line = CommandLine::parse(printCommand, args, problem);
    if (!line)
        return wrongUsage(io, "print", problem);
    auto request = readPrintRequest(*line, io);
    if (!request)
        return kExitUsage;
    m_request = std::move(*request);
    katalox::PosixFileSystem fs;
    // A library that cannot be read ends with kExitFailure, after usage was already checked above.
    if (!loadPair(m_request.worksPath, m_library, io, fs))
        return kExitFailure;
    // These printouts cover the whole library, so no works are picked and positions() stays empty.
    if (m_request.printout == Printout::LibraryReport || m_request.printout == Printout::IndexList)
        return kExitSuccess;
    PrintError error;
    auto positions = selectWorks(m_request.selection, m_library, error);
    if (!positions)
        return fail(io, error.message);
    m_positions = std::move(*positions);
    return kExitSuccess;
}

std::vector<std::string> PreparedPrint::labelTexts() const {
    std::vector<std::string> texts;
    // One text per position, in printing order and with repeats kept. It is the call number as the
    // work stores it, not as it was typed.
    for (const std::int16_t position : m_positions) {
        katalox::WorkRecord work;
        m_library.catalogue.readWorkAt(position, work);
        texts.emplace_back(katalox::fieldText(work, katalox::WorkField::Signatur));
    }
    return texts;
}

} // namespace kxtool
