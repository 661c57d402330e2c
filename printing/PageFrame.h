#pragma once

#include "platform/PrinterDevice.h"

#include <cstdint>
#include <string_view>

namespace katalox {

// Texts and fixed positions shared by every printout (device units).
inline constexpr std::string_view kDocumentName = "BUCHWART  V 2.2";
inline constexpr std::string_view kCreditLine = "von Wendrich T.";
inline constexpr int kLabelColumn = 10;
inline constexpr int kSecondLabelColumn = 1000;
inline constexpr int kRuleStep = 27;
inline constexpr int kFirstBodyLine = 7;

struct PageMetrics {
    std::int16_t pageWidth = 0;
    std::int16_t linesPerPage = 0; // the last usable line; the page number stands on it
    std::int16_t lineHeight = 0;
    std::int16_t charsPerLine = 0;
};

PageMetrics measurePage(const PrinterDevice& device);

// One line of text centered on the page by its estimated width.
void drawCentered(PrinterDevice& device, int y, std::string_view text);
// A rule of hyphens 27 units apart across the page.
void drawRule(PrinterDevice& device, int y);

// Starts a page and draws its heading: document name, credit line, rule, title.
void beginReportPage(PrinterDevice& device, std::string_view documentName,
                     std::string_view creditLine, std::string_view reportTitle, int lineHeight);
// Draws the page foot (rule and page number) and ends the page.
void endReportPage(PrinterDevice& device, int linesPerPage, int pageNumber, int lineHeight);

} // namespace katalox
