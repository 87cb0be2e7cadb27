/*
 * Shows the range slider in four states, one per row. slider() makes a 360 pixel wide slider from
 * a pair of values and, unless told otherwise, gives it offsetLabel() to turn a thumb's position
 * into a time text.
 */
#include "ui_kit/gallery/range_slider_section.h"

#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/range/range_slider.h"

#include <cmath>

namespace tavrolo::gallery {

namespace {

/// A 1 h 30 min span: the label is the offset from its start.
QString offsetLabel(double value)
{
    // Rounds to whole seconds before splitting, so no part can ever read 60. For 0.74 this gives
    // 3996 seconds: 3996 / 3600 = 1, 3996 / 60 % 60 = 6 and 3996 % 60 = 36, hence "01:06:36".
    const auto seconds = std::lround(value * 5400.0);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

kit::RangeSlider *slider(std::pair<double, double> values, bool labelled = true)
{
    // An empty std::function stands for no labels.
    auto *made = new kit::RangeSlider(
        {.values = values, .label = labelled ? &offsetLabel : std::function<QString(double)>{}});
    made->setFixedWidth(360);
    return made;
}

} // namespace

GallerySection *makeRangeSliderSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Range slider"),
        QStringLiteral("Two thumbs between 0 and 1; a thumb never passes the other, and the "
                       "labels over them keep clear of each other and of the edges."));
    section->addRow(QStringLiteral("Full range"), {slider({0.0, 1.0})});
    section->addRow(QStringLiteral("Narrowed"), {slider({0.18, 0.74})});
    // The values are 0.02 apart, at most about 7 of the 360 pixels, while the labels read 00:45:00
    // and 00:46:48, so they have to be pushed apart.
    section->addRow(QStringLiteral("Ends close"), {slider({0.5, 0.52})});
    section->addRow(QStringLiteral("No labels"), {slider({0.3, 0.6}, false)});
    return section;
}

} // namespace tavrolo::gallery
