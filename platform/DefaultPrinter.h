#pragma once

#include "platform/PrinterDevice.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace katalox {

// The default printer as one profile text "device,driver,port".
struct PrinterProfile {
    std::string device;
    std::string driver;
    std::string port;
};

// The system's default print queue as "queue,CUPS,device-uri"; the empty text
// when there is none. Tests replace it with ScopedPrinterProfile.
std::string readPrinterProfile();

// The text as the printer choice reads it: device up to the first comma,
// driver up to the second, port to the end, nothing trimmed. None for an empty
// text or one with fewer than two commas.
std::optional<PrinterProfile> parsePrinterProfile(std::string_view text);

// Drivers: "CUPS" prints on the named queue, "PDF" writes the PDF file named
// by the port. None when the driver is unknown or the queue does not exist.
std::unique_ptr<PrinterDevice> makePrinterDevice(const PrinterProfile& profile);

// The device for the profile's default printer, read afresh; none when no
// printer is set up.
std::unique_ptr<PrinterDevice> openDefaultPrinter();

// While alive, readPrinterProfile answers the given text instead of asking
// the system.
class ScopedPrinterProfile {
public:
    explicit ScopedPrinterProfile(std::string text);
    ~ScopedPrinterProfile();
    ScopedPrinterProfile(const ScopedPrinterProfile&) = delete;
    ScopedPrinterProfile& operator=(const ScopedPrinterProfile&) = delete;

private:
    std::optional<std::string> m_previous;
};

} // namespace katalox
