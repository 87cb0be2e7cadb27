/*
 * Builds the bottom sheet that lets the user pick a metric and opens it over the overlay host of a
 * given widget. The search text, the filter and the selection live in a MetricSheetModel; typing
 * changes the model, then the whole list is built again from it. Each entry is a tile whose tap
 * ends the overlay and then passes the metric to the callback. Colours and fonts are read from the
 * current theme while the tiles are built.
 */
#include "screens/common_components/metric_picker/metric_picker_sheet.h"

#include "screens/common_components/metric_picker/metric_display_name.h"
#include "screens/common_components/metric_picker/metric_picker_paint.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::metric_picker {
namespace {

/// A tap target that runs an action on release.
class TappableTile final : public kit::TapArea
{
public:
    // The background is fixed for the life of the tile, so a changed selection shows only once the
    // tile is built again.
    TappableTile(std::function<void()> onTap, QColor background, QWidget *parent)
        : kit::TapArea(std::move(onTap), parent)
        , m_background(background)
    {
        // A tile without a description still gets 44 px to tap on; one with a description may grow
        // beyond that.
        setMinimumHeight(44);
    }

protected:
    // Paints the background only; the labels are child widgets and draw themselves on top of it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    QColor m_background;
};

QLabel *
makeStyledLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    // HexArgb keeps the alpha value, as #AARRGGBB; the default name format would drop it and turn
    // a dimmed colour opaque.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    return label;
}

} // namespace

MetricPickerSheet::MetricPickerSheet(MetricSheetInputs inputs,
                                     std::function<void(const TavroloQuerableMetric &)> onSelected,
                                     QWidget *parent)
    : QWidget(parent)
    , m_model(std::move(inputs))
    , m_onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("metricPickerSheet"));
    const kit::AppTheme &app = kit::ThemeService::current().app;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    if (!m_model.inputs().title.isEmpty())
        layout->addWidget(makeStyledLabel(m_model.inputs().title,
                                          app.text.titleMedium.withWeight(600).font(),
                                          app.scheme.onSurface,
                                          this));
    kit::TavroloDenseTextFieldOptions search;
    search.field.hint = m_model.inputs().texts.searchHint;
    search.field.text = m_model.searchText();
    search.field.autofocus = true;
    // The model is updated first because rebuildList() reads everything from it. The field lies
    // outside the rebuilt layout, so it keeps focus and cursor while the user types.
    search.field.onChanged = [this](const QString &text) {
        m_model.setSearchText(text);
        rebuildList();
    };
    auto *field = new kit::TavroloDenseTextField(search, this);
    field->setObjectName(QStringLiteral("metricSheetSearch"));
    layout->addWidget(field);
    auto *scroll = new QScrollArea(this);
    // The content follows the width of the viewport, so long descriptions wrap instead of widening
    // the list.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(4);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    // The first fill has to wait until m_content exists, as rebuildList() empties that layout and
    // adds to it.
    rebuildList();
}

// Returns a tile without a parent; the caller must add it to a layout, which then gives it one.
QWidget *MetricPickerSheet::makeTile(const TavroloQuerableMetric &metric)
{
    const kit::AppTheme &app = kit::ThemeService::current().app;
    const bool selected = m_model.isSelected(metric);
    // The tap works on its own copy of the metric, since the original belongs to the sheet's
    // model, and the QPointer turns a tap after the sheet's deletion into a no-op.
    auto choose = [self = QPointer(this), metric] {
        if (!self)
            return;
        // Copied before the overlay is finished, because the sheet and its member may be gone
        // afterwards.
        auto onSelected = self->m_onSelected;
        kit::OverlayHost::finish(self);
        // Calling an empty std::function would throw, so a sheet opened without a callback just
        // closes.
        if (onSelected)
            onSelected(metric);
    };
    auto *tile =
        new TappableTile(choose, selected ? primaryAt(0.1) : QColor(Qt::transparent), nullptr);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 6, 12, 6);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeStyledLabel(metricDisplayText(metric.variable),
                                     app.text.bodyMedium.font(),
                                     variableColor(metric.variable),
                                     tile));
    if (!metric.description.isEmpty()) {
        QLabel *description =
            makeStyledLabel(metric.description, app.text.bodySmall.font(), onSurfaceAt(0.6), tile);
        description->setWordWrap(true);
        // Limits the wrapped text to four lines: with a line spacing of 16 px the label gets at
        // most 64 px and the rest is cut off.
        description->setMaximumHeight(QFontMetrics(description->font()).lineSpacing() * 4);
        texts->addWidget(description);
    }
    // The texts take all spare width, which pushes the check mark to the right edge.
    row->addLayout(texts, 1);
    if (selected) {
        QLabel *check =
            makeStyledLabel(kit::icons::check.text(), kit::iconFont(18), app.scheme.primary, tile);
        row->addWidget(check);
    }
    return tile;
}

void MetricPickerSheet::rebuildList()
{
    // Nothing is reused between rebuilds, so tile colours and check marks match the model's
    // present selection.
    kit::deleteLayoutItems(m_content);
    QWidget *content = m_content->parentWidget();
    if (m_model.showsRecent()) {
        QLabel *heading = makeStyledLabel(
            QStringLiteral("Recent"), kit::interFont(12, 600), onSurfaceAt(0.5), content);
        heading->setObjectName(QStringLiteral("metricSheetRecentHeading"));
        m_content->addWidget(heading);
        for (const TavroloQuerableMetric &metric : m_model.inputs().recentMetrics)
            m_content->addWidget(makeTile(metric));
        auto *divider = new QWidget(content);
        divider->setFixedHeight(8);
        // The margins of 3 px above and below leave 8 - 3 - 3 = 2 px of the height for the visible
        // stripe.
        divider->setStyleSheet(QStringLiteral("margin: 3px 16px; background: %1;")
                                   .arg(onSurfaceAt(0.1).name(QColor::HexArgb)));
        m_content->addWidget(divider);
    }
    // The empty state concerns the filtered list alone, so it can appear below a recent section.
    if (m_model.filteredItems().empty()) {
        const EmptyStateTexts texts = m_model.emptyState();
        QWidget *empty = kit::makeTavroloEmptyState({.compact = true,
                                                     .icon = kit::icons::search,
                                                     .title = texts.title,
                                                     .message = texts.message},
                                                    content);
        empty->setObjectName(QStringLiteral("metricEmptyState"));
        m_content->addWidget(empty);
    }
    for (const TavroloQuerableMetric &metric : m_model.filteredItems())
        m_content->addWidget(makeTile(metric));
    // Takes up the spare height; without it a few tiles would be stretched over the whole
    // viewport, as they have a minimum height but no maximum.
    m_content->addStretch(1);
}

void MetricPickerSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF box(rect());
    // The shape reaches 16 px below the widget, so only the top corners look round. In a sheet 560
    // px high it ends at 576, and its lower curves begin at 560, just out of view.
    path.addRoundedRect(box.adjusted(0, 0, 0, 16), 16, 16);
    painter.fillPath(path, kit::ThemeService::current().app.scheme.surface);
}

void openMetricPickerSheet(QWidget *context,
                           MetricSheetInputs inputs,
                           std::function<void(const TavroloQuerableMetric &)> onSelected)
{
    auto *host = kit::OverlayHost::of(context);
    auto *sheet = new MetricPickerSheet(std::move(inputs), std::move(onSelected));
    host->open(
        sheet,
        kit::SurfaceOptions{.barrierColor = QColor(0, 0, 0, 0x80),
                            .place = [](const kit::PlacementInput &input) {
                                // The fraction is cut off: an area 801 px high gives 560.7 and
                                // thus a sheet of 560 px.
                                const int height = static_cast<int>(input.area.height() * 0.7);
                                return kit::placeAtBottom(input.area.width(), height, input.area);
                            }});
}

} // namespace tavrolo::metric_picker
