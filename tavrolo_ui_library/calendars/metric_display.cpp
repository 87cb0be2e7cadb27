/*
 * Lays out and paints a day's metric texts in one of three arrangements. layoutItems turns the
 * metrics into boxes with their texts for a given width, and the value list, the height and the
 * painting all start from it, so they agree on what stands where. No layout is kept: each call
 * computes it anew with the theme's current label font.
 */
#include "tavrolo_ui_library/calendars/metric_display.h"

#include "tavrolo_ui_library/calendars/session_card_rules.h"
#include "tavrolo_ui_library/kit/flow_positions.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tavrolo::calendars {

namespace {

constexpr double compactSpacing = 4.0;
constexpr double detailedGap = 4.0;
constexpr double wrappedItemWidth = 80.0;
constexpr double wrappedSpacing = 16.0;
constexpr double wrappedRunSpacing = 12.0;
constexpr double wrappedValueGap = 2.0;

// Measuring and painting both take their font from here; a font changed in just one of them would
// no longer fit the boxes.
QFont labelFont(bool bold)
{
    QFont font = kit::ThemeService::current().app.text.labelSmall.font();
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

} // namespace

MetricDisplay::MetricDisplay(std::vector<BasicCalendarMetric> metrics,
                             MetricDisplayMode mode,
                             int compactLimit,
                             QWidget *parent)
    : QWidget(parent)
    , m_metrics(std::move(metrics))
    , m_mode(mode)
    , m_compactLimit(compactLimit)
{}

QStringList MetricDisplay::shownValues() const
{
    QStringList values;
    // A width of 0 is raised to one pixel for the layout. The width shapes the boxes alone, not
    // which values are listed.
    for (const Item &item : layoutItems(std::max(width(), 1)))
        values.append(item.value);
    return values;
}

std::vector<MetricDisplay::Item> MetricDisplay::layoutItems(double width) const
{
    std::vector<Item> items;
    const QFontMetricsF plain(labelFont(false));
    const QFontMetricsF bold(labelFont(true));
    switch (m_mode) {
    case MetricDisplayMode::Compact: {
        const QStringList texts = compactMetricTexts(m_metrics, m_compactLimit);
        std::vector<QSizeF> sizes;
        // The extra pixel is slack, so that a text that fits is not elided by rounding. A text
        // wider than the line gets the whole width here and is shortened when painted.
        for (const QString &text : texts)
            sizes.emplace_back(std::min(plain.horizontalAdvance(text) + 1, width), plain.height());
        const auto positions = kit::flowPositions(sizes, width, compactSpacing, compactSpacing);
        for (qsizetype i = 0; i < texts.size(); ++i)
            items.push_back(
                {QRectF(positions[static_cast<std::size_t>(i)], sizes[static_cast<std::size_t>(i)]),
                 texts[i],
                 {}});
        break;
    }
    case MetricDisplayMode::Detailed: {
        double y = 0.0;
        for (const BasicCalendarMetric &metric : m_metrics) {
            const double height = bold.height() + plain.height();
            // The gap stands above and below each box. With line heights of 14 and 12, the first
            // box runs from 4 to 30, y moves on to 34 and the second box starts at 38.
            items.push_back(
                {QRectF(0, y + detailedGap, width, height), metricValueText(metric), metric.name});
            y += height + 2 * detailedGap;
        }
        break;
    }
    case MetricDisplayMode::Wrapped: {
        // Room for the value and two lines of the name: line heights of 14 and 12 give 14 + 2 + 24
        // = 40. All items share this size, whatever their texts.
        const double height = bold.height() + wrappedValueGap + 2 * plain.height();
        const std::vector<QSizeF> sizes(m_metrics.size(), QSizeF(wrappedItemWidth, height));
        const auto positions = kit::flowPositions(sizes, width, wrappedSpacing, wrappedRunSpacing);
        for (std::size_t i = 0; i < m_metrics.size(); ++i)
            items.push_back(
                {QRectF(positions[i], sizes[i]), metricValueText(m_metrics[i]), m_metrics[i].name});
        break;
    }
    }
    return items;
}

int MetricDisplay::heightForWidth(int width) const
{
    double bottom = 0.0;
    // The detailed boxes end before their lower gap, so it is added back here. The result is
    // rounded up to keep a fractional last line whole; without items the height is 0.
    for (const Item &item : layoutItems(width))
        bottom = std::max(bottom,
                          item.box.bottom()
                              + (m_mode == MetricDisplayMode::Detailed ? detailedGap : 0.0));
    return static_cast<int>(std::ceil(bottom));
}

QSize MetricDisplay::sizeHint() const
{
    constexpr int preferredWidth = 260;
    return {preferredWidth, heightForWidth(preferredWidth)};
}

void MetricDisplay::paintEvent(QPaintEvent * /*event*/)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setPen(scheme.onSurface);
    const QFontMetricsF bold(labelFont(true));
    for (const Item &item : layoutItems(width())) {
        if (m_mode == MetricDisplayMode::Compact) {
            painter.setFont(labelFont(false));
            // The font must be set before this, as the eliding measures with the painter's own
            // font.
            painter.drawText(item.box,
                             Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(painter.font())
                                 .elidedText(item.value, Qt::ElideRight, item.box.width()));
            continue;
        }
        const bool centred = m_mode == MetricDisplayMode::Wrapped;
        const Qt::Alignment across = centred ? Qt::AlignHCenter : Qt::AlignLeft;
        QRectF valueBox = item.box;
        // The value takes the top bold line of the box and the name wraps in what is left below
        // it.
        valueBox.setHeight(bold.height());
        painter.setFont(labelFont(true));
        painter.drawText(valueBox, across | Qt::AlignTop, item.value);
        painter.setFont(labelFont(false));
        const QRectF nameBox(item.box.left(),
                             valueBox.bottom() + (centred ? wrappedValueGap : 0.0),
                             item.box.width(),
                             item.box.bottom() - valueBox.bottom());
        painter.drawText(nameBox, across | Qt::AlignTop | Qt::TextWordWrap, item.name);
    }
}

} // namespace tavrolo::calendars
