#include "platform/PngPicture.h"

#include <QFile>
#include <QImageReader>
#include <QSysInfo>

#include <png.h>

namespace katalox {

QImage readPngPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.constData(),
                                          static_cast<png_size_t>(data.size())))
        return {};
    if ((png.format & PNG_FORMAT_FLAG_LINEAR) != 0) {
        // 16 bits a channel: libpng would take the values as linear light
        // where Qt, as the PNG rules say, takes them as sRGB.
        png_image_free(&png);
        QImageReader reader(path, "png");
        return reader.read().convertToFormat(QImage::Format_ARGB32);
    }
    // QImage::Format_ARGB32 holds each pixel as one 32-bit word, alpha in the
    // high byte, colours not premultiplied: in memory BGRA on a little-endian
    // processor.
    png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
    if (image.isNull() ||
        !png_image_finish_read(&png, nullptr, image.bits(),
                               static_cast<png_int_32>(image.bytesPerLine()), nullptr)) {
        png_image_free(&png);
        return {};
    }
    return image;
}

} // namespace katalox
