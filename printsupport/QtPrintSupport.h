#pragma once

#include "platform/PrintSupport.h"

namespace katalox {

// The print support on Qt's print support: the printer devices of
// QtPrinterDevice and the printers of the printer setup as QPrinter. The
// module katalox-print.so hands it to the window; kxtool-print links it.
const PrintSupport& qtPrintSupport();

} // namespace katalox
