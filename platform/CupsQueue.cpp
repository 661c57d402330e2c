/*
 * Submits a PDF file to a named CUPS queue through the run-time loaded library, with the queue's
 * default options copied into the job.
 */
#include "platform/CupsQueue.h"

#include "platform/CupsLibrary.h"

#include <QFile>

namespace katalox {

bool sendToCupsQueue(const QString& queue, const QString& pdfPath, const QString& title) {
    const CupsLibrary* cups = cupsLibrary();
    if (!cups)
        return false;
    const QByteArray name = queue.toLocal8Bit();
    cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return false;
    cups_option_t* options = nullptr;
    int count = 0;
    for (int i = 0; i < dest->num_options; ++i)
        count = cups->addOption(dest->options[i].name, dest->options[i].value, count, &options);
    const int job = cups->printFile2(CUPS_HTTP_DEFAULT, name.constData(),
                                     QFile::encodeName(pdfPath).constData(),
                                     title.toUtf8().constData(), count, options);
    cups->freeOptions(count, options);
    cups->freeDests(1, dest);
    // CUPS answers a job id of 0 when it does not take the job.
    return job > 0;
}

} // namespace katalox
