/*
 * Turns the default printer into a device. The profile text comes from an override or from CUPS
 * and is split at its first two commas. Its driver field picks a PDF file or a CUPS queue device
 * from the print support. The override is process-wide state that ScopedPrinterProfile sets and
 * restores.
 */
#include "platform/DefaultPrinter.h"

#include "platform/CupsLibrary.h"
#include "platform/PrintSupport.h"

#include <QFile>
#include <QPageSize>

namespace katalox {

namespace {

// An empty optional means no override; an override holding an empty text still wins over the
// system.
std::optional<std::string>& profileOverride() {
    static std::optional<std::string> text;
    return text;
}

std::string systemPrinterProfile() {
    const CupsLibrary* cups = cupsLibrary();
    if (!cups)
        return {};
    cups_dest_t* dests = nullptr;
    const int count = cups->getDests2(CUPS_HTTP_DEFAULT, &dests);
    std::string text;
    // With no name and no instance, getDest picks the default destination among those listed;
    // freeDests below runs whether or not one was found.
    if (const cups_dest_t* dest = cups->getDest(nullptr, nullptr, count, dests)) {
        const char* uri = cups->getOption("device-uri", dest->num_options, dest->options);
        text = std::string(dest->name) + ",CUPS," + (uri ? uri : "");
    }
    cups->freeDests(count, dests);
    return text;
}

} // namespace

std::string readPrinterProfile() {
    if (profileOverride())
        return *profileOverride();
    return systemPrinterProfile();
}

std::optional<PrinterProfile> parsePrinterProfile(std::string_view text) {
    const auto first = text.find(',');
    if (text.empty() || first == std::string_view::npos)
        return std::nullopt;
    const auto second = text.find(',', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    // Example: "Q,PDF,a,b" gives device "Q", driver "PDF" and port "a,b", since only the first two
    // commas split.
    return PrinterProfile{std::string(text.substr(0, first)),
                          std::string(text.substr(first + 1, second - first - 1)),
                          std::string(text.substr(second + 1))};
}

std::unique_ptr<PrinterDevice> makePrinterDevice(const PrinterProfile& profile) {
    if (profile.driver == "PDF") {
        // An empty port gives no device without asking for the print support.
        const PrintSupport* support = profile.port.empty() ? nullptr : printSupport();
        if (!support)
            return nullptr;
        return support->pdfFile(QFile::decodeName(profile.port.c_str()), QPageSize(QPageSize::A4));
    }
    if (profile.driver == "CUPS") {
        const CupsLibrary* cups = cupsLibrary();
        cups_dest_t* dest =
            cups ? cups->getNamedDest(CUPS_HTTP_DEFAULT, profile.device.c_str(), nullptr) : nullptr;
        if (!dest)
            return nullptr;
        // The destination is fetched only to prove the queue exists, and is freed at once.
        cups->freeDests(1, dest);
        const PrintSupport* support = printSupport();
        if (!support)
            return nullptr;
        return support->cupsQueue(QString::fromLocal8Bit(profile.device.c_str()));
    }
    return nullptr;
}

std::unique_ptr<PrinterDevice> openDefaultPrinter() {
    const auto profile = parsePrinterProfile(readPrinterProfile());
    if (!profile)
        return nullptr;
    return makePrinterDevice(*profile);
}

// Saving the earlier override lets scopes nest: each destructor puts back what its constructor
// found.
ScopedPrinterProfile::ScopedPrinterProfile(std::string text) : m_previous(profileOverride()) {
    profileOverride() = std::move(text);
}

ScopedPrinterProfile::~ScopedPrinterProfile() {
    profileOverride() = m_previous;
}

} // namespace katalox
