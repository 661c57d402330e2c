#pragma once

#include "tools/kxtool/Command.h"
#include "tools/kxtool/PrintSelection.h"
#include "tools/kxtool/ToolSupport.h"

#include "core/Indexliste.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kxtool {

class CommandLine;

// The command `print` (PrintCommand.cpp).
extern const Command printCommand;

// The printouts of `kxtool print`, those the window prints.
enum class Printout {
    Labels,        // --labels: call-number labels, ten to a sheet
    LibraryReport, // --report library
    FoundReport,   // --report found CRITERIA
    WorkReport,    // --report work CALLNUMBER
    IndexList,     // --list KIND
};

// What `kxtool print` was asked to do.
struct PrintRequest {
    std::string worksPath;
    Printout printout = Printout::Labels;
    WorkSelection selection;
    katalox::Listenart listKind = katalox::Listenart::Autoren;
    int firstPlace = 1;                 // --start: the first free place of the first sheet
    std::optional<std::string> pdfPath; // --pdf FILE
    std::optional<std::string> queue;   // --printer [QUEUE]; empty for the default queue
};

// Reads print's command line. Every wrong use is found here, before the
// library is read: one line, and nothing when the line is wrong.
std::optional<PrintRequest> readPrintRequest(const CommandLine& line, Io& io);

// The arguments that give kxtool-print the same command line: each option
// given, once, with its value, then the operands.
Args printArguments(const CommandLine& line);

// A request with its library read and the works to print picked, all with
// the core alone (the printing itself is kxtool-print's).
class PreparedPrint {
public:
    // 0 when there is something to print, else the exit status after one line.
    int prepare(const Args& args, Io& io);

    const PrintRequest& request() const { return m_request; }
    const katalox::Library& library() const { return m_library; }
    // The catalogue positions of the selected works, in printing order.
    const std::vector<std::int16_t>& positions() const { return m_positions; }
    // Their call numbers as the works hold them, for the labels.
    std::vector<std::string> labelTexts() const;

private:
    PrintRequest m_request;
    katalox::Library m_library;
    std::vector<std::int16_t> m_positions;
};

} // namespace kxtool
