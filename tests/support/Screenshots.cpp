/*
 * Turns widgets into images and judges them. It saves a grab, counts sampled colours and measures
 * a dark run down one column. It also checks that a picture drawn at device pixel ratio 2 matches
 * its ratio-1 counterpart while holding finer detail. That check tries compareAtTwo at four
 * offsets and keeps the best result.
 */
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace katalox::testing {

QImage saveScreenshot(QWidget& widget, const QString& folder, const QString& name) {
    // Paint events still queued would otherwise be missing from the grab.
    QApplication::processEvents();
    QDir().mkpath(folder);
    const QImage image = widget.grab().toImage();
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

int distinctColours(const QImage& image) {
    // Only every second pixel each way is read, a quarter of the image; a 100 x 60 image gives 50
    // x 30 = 1500 samples.
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

namespace {

// The mean difference per channel between the 1x picture and the 2x picture
// averaged over 2 x 2 blocks that start shift device pixels in, and the number
// of blocks that are not one colour.
std::pair<double, int> compareAtTwo(const QImage& one, const QImage& two, QPoint shift) {
    long long difference = 0;
    int finer = 0;
    const auto at = [&](int x, int y) {
        // Clamping lets the negative shifts read row or column -1 as row or column 0 instead of
        // reading outside the image.
        return two.pixel(std::clamp(x, 0, two.width() - 1), std::clamp(y, 0, two.height() - 1));
    };
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb first = at(2 * x + shift.x(), 2 * y + shift.y());
            int sum[4] = {0, 0, 0, 0};
            bool uniform = true;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb c = at(2 * x + dx + shift.x(), 2 * y + dy + shift.y());
                    uniform = uniform && c == first;
                    sum[0] += qRed(c);
                    sum[1] += qGreen(c);
                    sum[2] += qBlue(c);
                    sum[3] += qAlpha(c);
                }
            }
            finer += uniform ? 0 : 1;
            const QRgb c = one.pixel(x, y);
            // Integer division truncates each block mean; for example, reds of 255, 255, 0 and 0
            // sum to 510 and average to 127.
            difference += std::abs(sum[0] / 4 - qRed(c)) + std::abs(sum[1] / 4 - qGreen(c)) +
                          std::abs(sum[2] / 4 - qBlue(c)) + std::abs(sum[3] / 4 - qAlpha(c));
        }
    }
    const double pixels = static_cast<double>(one.width()) * one.height();
    // The sum is also divided by the four channels, so the result is the mean absolute difference
    // per channel per 1x pixel, on a 0 to 255 scale.
    return {static_cast<double>(difference) / (4 * pixels), finer};
}

} // namespace

::testing::AssertionResult drawnSharpAtTwo(const QImage& oneIn, const QImage& twoIn) {
    if (twoIn.devicePixelRatio() != 2.0)
        return ::testing::AssertionFailure() << "drawn for ratio " << twoIn.devicePixelRatio();
    if (twoIn.size() != oneIn.size() * 2)
        return ::testing::AssertionFailure()
               << "device size " << twoIn.width() << " x " << twoIn.height() << " for "
               << oneIn.width() << " x " << oneIn.height();
    // Both images are converted to one 32-bit format so that pixel reads compare like with like,
    // whatever format the grabs came in.
    const QImage one = oneIn.convertToFormat(QImage::Format_ARGB32);
    const QImage two = twoIn.convertToFormat(QImage::Format_ARGB32);
    // A one-pixel line at ratio 1 lies right of and below its coordinate, a
    // two-pixel line at ratio 2 on it: the pictures may stand one device pixel
    // apart.
    double mean = 1e9;
    int finer = 0;
    // The shift with the lowest mean wins, and only its count of non-uniform blocks is judged.
    for (const QPoint shift : {QPoint(0, 0), QPoint(-1, 0), QPoint(0, -1), QPoint(-1, -1)}) {
        const auto [m, f] = compareAtTwo(one, two, shift);
        if (m < mean) {
            mean = m;
            finer = f;
        }
    }
    const double pixels = static_cast<double>(one.width()) * one.height();
    if (mean > 16.0)
        return ::testing::AssertionFailure()
               << "averaged, it differs from the 1x picture by " << mean << " per channel";
    // At least one block in a hundred must hold more than one colour; a 200 x 100 picture needs
    // 200 such blocks.
    if (finer < pixels / 100)
        return ::testing::AssertionFailure()
               << "only " << finer << " of " << pixels << " blocks hold finer detail";
    return ::testing::AssertionSuccess()
           << "mean difference " << mean << ", " << finer << " finer blocks";
}

int darkRunFromTop(const QImage& image, int x) {
    int y = 0;
    // The loop stops at the first pixel with gray 64 or more, or at the bottom. So the result is 0
    // when the top pixel is light and the image height when the whole column is dark.
    while (y < image.height() && qGray(image.pixel(x, y)) < 64)
        ++y;
    return y;
}

} // namespace katalox::testing
