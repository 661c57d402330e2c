#include "platform/PngPicture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

using namespace katalox;

namespace {

// What Qt's own reader makes of the file, as 32-bit pixels with alpha.
QImage readByQt(const QString& path) {
    QImageReader reader(path, "png");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// A picture whose every pixel differs from its neighbours in each channel,
// alpha included where the format has it.
QImage pattern(int width, int height, QImage::Format format) {
    QImage argb(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            argb.setPixel(x, y,
                          qRgba((x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256,
                                (x * 101 + y * 3) % 256, (x * 13 + y * 29 + 7) % 256));
    return argb.convertToFormat(format);
}

} // namespace

// The program's pictures read as Qt's reader reads them, pixel for pixel.
TEST(PngPicture, ReadsTheProgramsIconsAsQtDoes) {
    const QDir icons(QStringLiteral(KATALOX_RESOURCES_DIR));
    const QStringList files = {QStringLiteral("ICON1.png"),
                               QStringLiteral("icons/katalox-16.png"),
                               QStringLiteral("icons/katalox-24.png"),
                               QStringLiteral("icons/katalox-48.png"),
                               QStringLiteral("icons/katalox-64.png"),
                               QStringLiteral("icons/katalox-128.png"),
                               QStringLiteral("icons/katalox-256.png")};
    for (const QString& file : files) {
        const QString path = icons.filePath(file);
        const QImage expected = readByQt(path);
        ASSERT_FALSE(expected.isNull()) << file.toStdString();
        const QImage read = readPngPicture(path);
        EXPECT_EQ(read.format(), QImage::Format_ARGB32) << file.toStdString();
        EXPECT_EQ(read, expected) << file.toStdString();
    }
}

// Every kind of PNG picture: with and without alpha, palette, gray, and
// widths whose rows are not a multiple of eight bytes.
TEST(PngPicture, ReadsEveryKindOfPictureAsQtDoes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        QImage::Format format;
        int width;
        int height;
    } cases[] = {
        {QImage::Format_ARGB32, 7, 5},    {QImage::Format_RGB32, 9, 3},
        {QImage::Format_Indexed8, 13, 4}, {QImage::Format_Grayscale8, 3, 11},
        {QImage::Format_Mono, 17, 2},     {QImage::Format_RGBA64, 5, 6},
    };
    for (const auto& c : cases) {
        const QImage made = pattern(c.width, c.height, c.format);
        const QString path = folder.filePath(QStringLiteral("%1.png").arg(int(c.format)));
        ASSERT_TRUE(made.save(path, "PNG")) << int(c.format);
        const QImage expected = readByQt(path);
        ASSERT_FALSE(expected.isNull()) << int(c.format);
        EXPECT_EQ(readPngPicture(path), expected) << int(c.format);
    }
}

// Nothing that is not a whole PNG picture gives a picture.
TEST(PngPicture, GivesNoPictureForWhatIsNoPngPicture) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString good = folder.filePath(QStringLiteral("good.png"));
    ASSERT_TRUE(pattern(20, 20, QImage::Format_ARGB32).save(good, "PNG"));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray whole = goodFile.readAll();

    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("Regal 1\nRegal 2\n")},
        {"signature only", whole.left(8)},
        {"header only", whole.left(33)},
        {"cut in the pixel data", whole.left(whole.size() - 20)},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.content), c.content.size());
        file.close();
        EXPECT_TRUE(readPngPicture(path).isNull()) << c.name;
    }
    EXPECT_TRUE(readPngPicture(folder.filePath(QStringLiteral("missing.png"))).isNull());
    EXPECT_FALSE(readPngPicture(good).isNull());
}
