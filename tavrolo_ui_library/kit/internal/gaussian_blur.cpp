/*
 * Blurs an image by running a one-dimensional kernel along the rows and then along the columns,
 * which gives the same result as a square kernel for far less work. The pixels are unpacked into
 * floats, four channels each with alpha first, pass through a second buffer and back, and are then
 * rounded into the image.
 */
#include "tavrolo_ui_library/kit/internal/gaussian_blur.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavrolo::kit::internal {

namespace {
// Sigma 1 gives radius 3 and 7 weights. Dividing by their sum makes them add up to 1, so an even
// area keeps its level. Sigma must be above zero, which gaussianBlur checks first.
std::vector<float> normalKernel(double sigma)
{
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> kernel(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double weight = std::exp(-(i * i) / (2 * sigma * sigma));
        kernel[i + radius] = static_cast<float>(weight);
        sum += weight;
    }
    for (float &weight : kernel)
        weight = static_cast<float>(weight / sum);
    return kernel;
}

/// One pass along rows (step 1) or columns (step = the row length), from `in` to `out`.
void blurPass(const std::vector<float> &in,
              std::vector<float> &out,
              int lines,
              int length,
              int lineStride,
              int step,
              const std::vector<float> &kernel)
{
    const int radius = static_cast<int>(kernel.size() / 2);
    for (int line = 0; line < lines; ++line) {
        for (int at = 0; at < length; ++at) {
            float channels[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const int from = at + k;
                // The weights of skipped samples are not shared out among the rest, so the result
                // fades towards the edge.
                if (from < 0 || from >= length)
                    continue;
                const float weight = kernel[k + radius];
                const std::size_t index = 4 * (line * lineStride + from * step);
                for (int c = 0; c < 4; ++c)
                    channels[c] += weight * in[index + c];
            }
            const std::size_t index = 4 * (line * lineStride + at * step);
            for (int c = 0; c < 4; ++c)
                out[index + c] = channels[c];
        }
    }
}
} // namespace

void gaussianBlur(QImage &image, double sigma)
{
    if (sigma <= 0 || image.isNull())
        return;
    // The caller's image changes its format here, so an alpha-only image comes back as
    // premultiplied ARGB.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    std::vector<float> pixels(static_cast<std::size_t>(4 * width * height));
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t index = 4 * (y * width + x);
            pixels[index] = static_cast<float>(qAlpha(row[x]));
            pixels[index + 1] = static_cast<float>(qRed(row[x]));
            pixels[index + 2] = static_cast<float>(qGreen(row[x]));
            pixels[index + 3] = static_cast<float>(qBlue(row[x]));
        }
    }
    const auto kernel = normalKernel(sigma);
    std::vector<float> pass(pixels.size());
    blurPass(pixels, pass, height, width, width, 1, kernel);
    // Here a line is a column: neighbouring lines lie 1 pixel apart and neighbouring samples a
    // full row width. The result lands in the first buffer again, which the loop below reads.
    blurPass(pass, pixels, width, height, 1, width, kernel);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t index = 4 * (y * width + x);
            const auto channel = [&](int c) {
                return std::clamp(static_cast<int>(std::lround(pixels[index + c])), 0, 255);
            };
            const int alpha = channel(0);
            // Premultiplied colour may not exceed alpha, and separate rounding of the channels
            // could push it one above.
            row[x] = qRgba(std::min(channel(1), alpha),
                           std::min(channel(2), alpha),
                           std::min(channel(3), alpha),
                           alpha);
        }
    }
}

} // namespace tavrolo::kit::internal
