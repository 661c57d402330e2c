#include "platform/CupsQueue.h"

#include <QFile>

#include <cups/cups.h>

namespace katalox {

bool sendToCupsQueue(const QString& queue, const QString& pdfPath, const QString& title) {
    const QByteArray name = queue.toLocal8Bit();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return false;
    cups_option_t* options = nullptr;
    int count = 0;
    for (int i = 0; i < dest->num_options; ++i)
        count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
    const int job =
        cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), QFile::encodeName(pdfPath).constData(),
                       title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    cupsFreeDests(1, dest);
    return job > 0;
}

} // namespace katalox
