/*
 * Blurs an image in place with a Gaussian, split into a pass along the rows and one along the
 * columns, which costs far less than one square kernel. gaussianBlur settles the pixel format,
 * unpacks the image into floats, runs both passes with the same kernel and packs the result back.
 * Between these steps the pixels lie interleaved in flat buffers, alpha first, so every step must
 * be given the same channel count.
 */
#include "ui_kit/kit/painting.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavrolo::kit {

namespace {
// The weights reach three sigmas to either side, where the curve is almost zero. The size is odd
// with the centre at index radius: sigma 2 gives radius 6 and 13 weights. Sigma must be above 0,
// since the exponent divides by it.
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
    // Dividing by the sum makes the weights add up to 1, so that a flat area keeps its brightness.
    for (float &weight : kernel)
        weight = static_cast<float>(weight / sum);
    return kernel;
}

/// One pass of `channels`-wide pixels along rows (step 1) or columns (step = the row length).
void blurPass(const std::vector<float> &in,
              std::vector<float> &out,
              int channels,
              int lines,
              int length,
              int lineStride,
              int step,
              const std::vector<float> &kernel)
{
    const int radius = static_cast<int>(kernel.size() / 2);
    for (int line = 0; line < lines; ++line) {
        for (int at = 0; at < length; ++at) {
            float sums[4] = {0, 0, 0, 0};
            // The window is cut at the ends of the line and the weights are not scaled up again,
            // so whatever lies past the edge counts as fully transparent and the image fades
            // towards its borders.
            const int first = std::max(0, at - radius);
            const int last = std::min(length - 1, at + radius);
            for (int from = first; from <= last; ++from) {
                const float weight = kernel[from - at + radius];
                // For columns lineStride is 1 and step is the width: in an image 10 wide, column 3
                // at row 2 is pixel 3 * 1 + 2 * 10 = 23, which starts at float 92 with four
                // channels.
                const std::size_t index = channels * (line * lineStride + from * step);
                for (int c = 0; c < channels; ++c)
                    sums[c] += weight * in[index + c];
            }
            const std::size_t index = channels * (line * lineStride + at * step);
            for (int c = 0; c < channels; ++c)
                out[index + c] = sums[c];
        }
    }
}

/// Reads the image as floats, `channels` per pixel: alpha alone, or alpha, red, green, blue.
std::vector<float> readChannels(const QImage &image, int channels)
{
    const int width = image.width();
    std::vector<float> values(static_cast<std::size_t>(channels * width * image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const uchar *bytes = image.constScanLine(y);
        const auto *rgba = reinterpret_cast<const QRgb *>(bytes);
        for (int x = 0; x < width; ++x) {
            float *pixel = &values[channels * (y * width + x)];
            if (channels == 1) {
                pixel[0] = bytes[x];
                continue;
            }
            pixel[0] = static_cast<float>(qAlpha(rgba[x]));
            pixel[1] = static_cast<float>(qRed(rgba[x]));
            pixel[2] = static_cast<float>(qGreen(rgba[x]));
            pixel[3] = static_cast<float>(qBlue(rgba[x]));
        }
    }
    return values;
}

void writeChannels(QImage &image, const std::vector<float> &values, int channels)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        // The non-const scanLine detaches shared pixel data, so other copies of the image keep
        // their content.
        uchar *bytes = image.scanLine(y);
        auto *rgba = reinterpret_cast<QRgb *>(bytes);
        for (int x = 0; x < width; ++x) {
            const float *pixel = &values[channels * (y * width + x)];
            const auto byte = [pixel](int c) {
                return std::clamp(static_cast<int>(std::lround(pixel[c])), 0, 255);
            };
            // Alpha comes first because it caps the colours: in a premultiplied pixel no colour
            // may exceed its alpha.
            const int alpha = byte(0);
            if (channels == 1)
                bytes[x] = static_cast<uchar>(alpha);
            else
                rgba[x] = qRgba(std::min(byte(1), alpha),
                                std::min(byte(2), alpha),
                                std::min(byte(3), alpha),
                                alpha);
        }
    }
}
} // namespace

void gaussianBlur(QImage &image, double sigma)
{
    if (sigma <= 0 || image.isNull())
        return;
    const bool alphaOnly = image.format() == QImage::Format_Alpha8;
    // Blurring premultiplied colours keeps the hidden colour of transparent pixels from bleeding
    // into their neighbours. The caller's image stays in this format afterwards.
    if (!alphaOnly && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int channels = alphaOnly ? 1 : 4;
    const int width = image.width();
    const int height = image.height();
    std::vector<float> values = readChannels(image, channels);
    const auto kernel = normalKernel(sigma);
    // A pass needs a separate target, since each pixel reads neighbours that writing in place
    // would already have changed. The second pass goes back into the first buffer.
    std::vector<float> pass(values.size());
    blurPass(values, pass, channels, height, width, width, 1, kernel);
    blurPass(pass, values, channels, width, height, 1, width, kernel);
    writeChannels(image, values, channels);
}

} // namespace tavrolo::kit
