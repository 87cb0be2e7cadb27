#pragma once

#include <QImage>
#include <QRgb>

#include <algorithm>
#include <cstdlib>

namespace tavrolo::testing {

/// The largest difference of one channel, alpha included, between two colours.
inline int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)),
                     std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

/// The largest channel difference between two pictures of one size.
inline int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, channelDifference(a.pixel(x, y), b.pixel(x, y)));
    return largest;
}

} // namespace tavrolo::testing
