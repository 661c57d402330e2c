/*
 * Shared helpers for the print tests. A RecordingFixture builds a PrintContext whose printer
 * factory hands out recording devices; each device appends every call to the fixture and, on each
 * call, samples the figure the progress window shows. The free functions then read the recorded
 * calls: they split them into pages of positioned texts, cut out the body between heading and
 * foot, count calls of one kind and find the page number. The two constants are the default line
 * height and page length that these readers assume.
 */
#pragma once

#include "printing/PrintJob.h"
#include "tests/support/RecordingPrinterDevice.h"

#include "core/Library.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace katalox::testing {

// Example metrics: page 2400 x 3300, cell 50, no leading, 30 per character.
constexpr int kLineHeight = 52;
// bodyOf and pageNumberOf default to these values, so the page number is expected at y = 58 * 52 =
// 3016.
constexpr int kLinesPerPage = 58;

// Hidden windows are skipped, so a window that has been closed counts as absent and the function
// returns nullptr.
inline QWidget* findTopLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

// The figure the progress window shows now ("" before the first entry).
inline std::string progressFigure() {
    // The two placeholder texts tell a missing window apart from a missing label. Neither is
    // empty, so the figure recorder keeps them like real figures.
    QWidget* window = findTopLevel("ABORTDLG");
    if (!window)
        return "<no window>";
    auto* label = window->findChild<QLabel*>(QStringLiteral("120"));
    return label ? label->text().toStdString() : "<no 120>";
}

// A printer that records into the fixture, so the calls outlive the job.
class RecordingFixture {
public:
    // Every call of every device that context() made, in call order. It lives in the fixture, so
    // it is still there after the job has dropped its device.
    std::vector<PrintCall> calls;
    // Empty figures and repeats of the last kept figure are dropped, so samples "0", "0", "", "16"
    // are recorded as "0", "16".
    std::vector<std::string> figures; // each new figure the window showed
    int beeps = 0;
    // Counts every openPrinter call, including those that return nullptr because noPrinter is set.
    int printersMade = 0;
    bool noPrinter = false;
    RecordingPrinterDevice::Setup setup;
    // Optional hook, run on every device call after the progress figure has been sampled.
    std::function<void(const PrintCall&)> observer;
    QWidget owner;

    // The lambdas capture this, so the fixture must outlive the returned context and every device
    // it opens.
    PrintContext context() {
        PrintContext c;
        c.owner = &owner;
        c.beep = [this] { ++beeps; };
        c.openPrinter = [this]() -> std::unique_ptr<PrinterDevice> {
            ++printersMade;
            if (noPrinter)
                return nullptr;
            auto device = std::make_unique<RecordingPrinterDevice>(setup);
            device->setSink([this](const PrintCall& call) { calls.push_back(call); });
            device->setObserver([this](const PrintCall& call) {
                const std::string figure = progressFigure();
                if (!figure.empty() && (figures.empty() || figures.back() != figure))
                    figures.push_back(figure);
                if (observer)
                    observer(call);
            });
            return device;
        };
        return c;
    }
};

struct Text {
    int x;
    int y;
    std::string text;
    bool operator==(const Text&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Text& t) {
        return os << "(" << t.x << ", " << t.y << ", \"" << t.text << "\")";
    }
};

// The texts of each page, between its StartPage and EndPage (or the end).
inline std::vector<std::vector<Text>> pagesOf(const std::vector<PrintCall>& calls) {
    std::vector<std::vector<Text>> pages;
    for (const PrintCall& c : calls) {
        if (c.kind == PrintCall::Kind::StartPage)
            pages.emplace_back();
        else if (c.kind == PrintCall::Kind::TextOut && !pages.empty())
            pages.back().push_back({c.x, c.y, c.text});
    }
    return pages;
}

// The title and the texts below it, above the foot: lines 5 .. linesPerPage-2.
inline std::vector<Text> bodyOf(const std::vector<Text>& page, int lineHeight = kLineHeight,
                                int linesPerPage = kLinesPerPage) {
    std::vector<Text> body;
    for (const Text& t : page)
        if (t.y >= 5 * lineHeight && t.y < (linesPerPage - 1) * lineHeight)
            body.push_back(t);
    return body;
}

inline int countKind(const std::vector<PrintCall>& calls, PrintCall::Kind kind) {
    int n = 0;
    for (const PrintCall& c : calls)
        n += c.kind == kind;
    return n;
}

inline std::string pageNumberOf(const std::vector<Text>& page, int lineHeight = kLineHeight,
                                int linesPerPage = kLinesPerPage) {
    for (const Text& t : page)
        if (t.y == linesPerPage * lineHeight)
            return t.text;
    return "<none>";
}

} // namespace katalox::testing
