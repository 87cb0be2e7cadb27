/*
 * Lays out and paints a day's metrics in one of three modes fixed at construction. The compact and
 * wrapped modes report their sizes through itemSizes and take their boxes from the flow base
 * class; the detailed mode goes round the flow and stacks its own column in detailedItems.
 * layoutItems brings all modes to one list of items, which both painting and shownValues read.
 * heightForWidth makes the same split, so the height follows the layout that is painted.
 */
#include "ui_kit/calendars/metric_display.h"

#include "ui_kit/calendars/session_card_rules.h"
#include "ui_kit/kit/theme_service.h"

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

// Measuring and drawing both take their fonts from here; a change made in only one of them would
// make the boxes disagree with the text.
QFont labelFont(bool bold)
{
    QFont font = kit::ThemeService::current().app.text.labelSmall.font();
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

/// The detailed column does not flow, so it takes the compact gaps unread.
kit::FlowStyle flowStyleOf(MetricDisplayMode mode)
{
    if (mode == MetricDisplayMode::Wrapped)
        return {.spacing = wrappedSpacing, .runSpacing = wrappedRunSpacing};
    return {.spacing = compactSpacing, .runSpacing = compactSpacing};
}

} // namespace

MetricDisplay::MetricDisplay(std::vector<BasicCalendarMetric> metrics,
                             MetricDisplayMode mode,
                             int compactLimit,
                             QWidget *parent)
    : kit::FlowRowWidget(flowStyleOf(mode), parent)
    , m_metrics(std::move(metrics))
    , m_mode(mode)
    , m_compactLimit(compactLimit)
{}

QStringList MetricDisplay::shownValues() const
{
    QStringList values;
    // The width affects the boxes but not the values, so a floor of 1 is enough to list them
    // before the widget has been given a size. The values are the full texts, even where painting
    // elides them.
    for (const Item &item : layoutItems(std::max(width(), 1)))
        values.append(item.value);
    return values;
}

std::vector<QSizeF> MetricDisplay::itemSizes(double width) const
{
    const QFontMetricsF plain(labelFont(false));
    if (m_mode == MetricDisplayMode::Compact) {
        std::vector<QSizeF> sizes;
        // The extra pixel is slack, so that a text which just fits is not elided when painted; a
        // text wider than the row is capped at the row's width and does get elided.
        for (const QString &text : compactMetricTexts(m_metrics, m_compactLimit))
            sizes.emplace_back(std::min(plain.horizontalAdvance(text) + 1, width), plain.height());
        return sizes;
    }
    if (m_mode == MetricDisplayMode::Wrapped) {
        const QFontMetricsF bold(labelFont(true));
        // Room for one bold value line, the gap and two plain lines of name. With both fonts 14
        // high that is 14 + 2 + 28 = 44, the same for each item whether its name wraps or not.
        const double height = bold.height() + wrappedValueGap + 2 * plain.height();
        return std::vector<QSizeF>(m_metrics.size(), QSizeF(wrappedItemWidth, height));
    }
    // The detailed mode has nothing for the flow to place.
    return {};
}

std::vector<MetricDisplay::Item> MetricDisplay::layoutItems(double width) const
{
    if (m_mode == MetricDisplayMode::Detailed)
        return detailedItems(width);
    const auto boxes = placedBoxes(width);
    std::vector<Item> items;
    if (m_mode == MetricDisplayMode::Compact) {
        // The same call with the same members as in itemSizes, so text i belongs to box i; the two
        // calls must change together.
        const QStringList texts = compactMetricTexts(m_metrics, m_compactLimit);
        for (qsizetype i = 0; i < texts.size(); ++i)
            items.push_back({boxes[static_cast<std::size_t>(i)], texts[i], {}});
        return items;
    }
    // The wrapped mode takes every metric; the compact limit has no say here.
    for (std::size_t i = 0; i < m_metrics.size(); ++i)
        items.push_back({boxes[i], metricValueText(m_metrics[i]), m_metrics[i].name});
    return items;
}

std::vector<MetricDisplay::Item> MetricDisplay::detailedItems(double width) const
{
    const double height =
        QFontMetricsF(labelFont(true)).height() + QFontMetricsF(labelFont(false)).height();
    std::vector<Item> items;
    double y = 0.0;
    for (const BasicCalendarMetric &metric : m_metrics) {
        items.push_back(
            {QRectF(0, y + detailedGap, width, height), metricValueText(metric), metric.name});
        // Each item carries a gap above and one below, so neighbours stand 8 apart: with a height
        // of 30 the boxes start at 4, 42 and 80.
        y += height + 2 * detailedGap;
    }
    return items;
}

int MetricDisplay::heightForWidth(int width) const
{
    if (m_mode != MetricDisplayMode::Detailed)
        return kit::FlowRowWidget::heightForWidth(width);
    // The column keeps a gap below its last value as above its first.
    double bottom = 0.0;
    // Two items 30 high end at 72, which gives 76 with the gap; without metrics the height is 0.
    for (const Item &item : detailedItems(width))
        bottom = std::max(bottom, item.box.bottom() + detailedGap);
    return static_cast<int>(std::ceil(bottom));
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
            painter.drawText(item.box,
                             Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(painter.font())
                                 .elidedText(item.value, Qt::ElideRight, item.box.width()));
            // Compact items have no name, so the value over name drawing below is skipped.
            continue;
        }
        const bool centred = m_mode == MetricDisplayMode::Wrapped;
        const Qt::Alignment across = centred ? Qt::AlignHCenter : Qt::AlignLeft;
        QRectF valueBox = item.box;
        // The copy is cut to one bold line, so its bottom edge marks where the name starts;
        // item.box keeps the full height needed for the name.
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
