#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace katalox {

// Physical page size in device units.
struct PhysicalPageSize {
    int x = 0; // width
    int y = 0; // height
};

// What the printouts read from the metrics of the selected font.
struct TextMetrics {
    int height = 0; // character cell height
    int externalLeading = 0;
    int aveCharWidth = 0;
};

// A font described the way the printouts ask for one: sizes in device units,
// escapement and orientation in tenths of a degree counter-clockwise.
struct LogicalFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    int outPrecision = 0;
    int clipPrecision = 0;
    int quality = 0;
    int pitchAndFamily = 0;
    std::string faceName;

    bool operator==(const LogicalFont&) const = default;
};

// The printer as the print framework uses it: positions in device units with
// the origin at the top-left corner of the printable area, texts in
// Windows-1252. Every text is drawn with its cell's top-left corner at (x, y).
class PrinterDevice {
public:
    // Answers true to go on, false to drop the document.
    using AbortProc = std::function<bool()>;

    virtual ~PrinterDevice() = default;

    virtual PhysicalPageSize physicalPageSize() const = 0;
    virtual TextMetrics textMetrics() const = 0;
    virtual void textOut(int x, int y, std::string_view text) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void selectFont(const LogicalFont& font) = 0;
    // Back to the device's own default font.
    virtual void selectDefaultFont() = 0;

    virtual bool startDoc(std::string_view documentName) = 0;
    virtual bool startPage() = 0;
    virtual bool endPage() = 0;
    virtual bool endDoc() = 0;

    // The device asks this while it spools; once it answers stop the document
    // is dropped and nothing more reaches the printer.
    void setAbortProc(AbortProc proc) { m_abortProc = std::move(proc); }
    bool documentDropped() const { return m_dropped; }

protected:
    // Calls the abort procedure; remembers a stop and lets the device drop
    // what it has spooled.
    bool queryAbort() {
        if (m_dropped)
            return false;
        if (m_abortProc && !m_abortProc()) {
            m_dropped = true;
            dropDocument();
            return false;
        }
        return true;
    }
    virtual void dropDocument() {}
    void resetDropped() { m_dropped = false; }

private:
    AbortProc m_abortProc;
    bool m_dropped = false;
};

} // namespace katalox
