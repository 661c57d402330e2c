#pragma once

// Looking into the PDF files the printouts write, with poppler's tools.

#include <cstdio>
#include <string>

namespace katalox::testing {

// What a shell command writes to its standard output.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The number of pages of a PDF file; -1 when it cannot be read.
inline int pdfPageCount(const std::string& path) {
    const std::string info = commandOutput("pdfinfo '" + path + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

} // namespace katalox::testing
