#pragma once

#include <QString>

namespace katalox {

// Hands a finished PDF file to a CUPS print queue as one job with the given
// title, with the queue's own default options (as lp sends them). True when
// CUPS took the job.
bool sendToCupsQueue(const QString& queue, const QString& pdfPath, const QString& title);

} // namespace katalox
