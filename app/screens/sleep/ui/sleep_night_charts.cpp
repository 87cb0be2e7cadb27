/*
 * Shows one night in two ways: as a hypnogram and as a table of statistics. Both take a night
 * through setNight(), which their constructors call as well, so the first night and later ones
 * follow the same path. The hypnogram turns the night into points and hands them to its view,
 * while the table turns it into rows of text and builds its grid again from nothing. The table's
 * painting depends on that grid, because the header's tint is drawn behind the cells and not by
 * them.
 */
#include "screens/sleep/ui/sleep_night_charts.h"

#include "l10n/l10n.h"
#include "screens/sleep/ui/sleep_charts_controller.h"
#include "ui_kit/charts/minute_strip_chart.h"
#include "ui_kit/charts/sleep_hypnogram_graph.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include <utility>

namespace tavrolo::sleep_ui {

using l10n::L10n;

namespace {

constexpr QSize hypnogramSize(480, 200);
// The columns' relative widths: metric, minimum, maximum, average, unit.
constexpr int columnStretch[] = {25, 15, 15, 15, 12};
constexpr int cellPadding = 8;

} // namespace

SleepHypnogramChart::SleepHypnogramChart(sleep::Sleep night,
                                         QString chartId,
                                         std::shared_ptr<SleepChartsController> controller,
                                         QWidget *parent)
    : QWidget(parent)
    , m_chartId(std::move(chartId))
    , m_controller(std::move(controller))
    , m_view(new charts::SleepHypnogramGraphView(this))
{
    setObjectName(QStringLiteral("sleepHypnogramChart"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);
    setNight(std::move(night));
}

// The night itself is not kept, just the points made from it. The hover hooks are asked for again
// with every night under the unchanged id; without a controller the view gets default ones.
void SleepHypnogramChart::setNight(sleep::Sleep night)
{
    const bool finnish = L10n::isFinnish();
    m_view->setData(sleepHypnogramPoints(night),
                    sleepStageLabels(finnish),
                    L10n::pick(u"No sleep stage data available", u"Ei univaihetietoja saatavilla"),
                    m_controller ? m_controller->hoverHooks(m_chartId)
                                 : charts::SleepChartHoverHooks{});
}

// A fixed wish, whatever the night holds; a layout may still give the chart another size.
QSize SleepHypnogramChart::sizeHint() const
{
    return hypnogramSize;
}

SleepMetricStatisticsTable::SleepMetricStatisticsTable(const sleep::Sleep &night, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sleepMetricStatisticsTable"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // Stretches belong to the grid and not to its cells, so setting them once is enough for every
    // rebuild. They add up to 82: at a width of 820 the columns get 250, 150, 150, 150 and 120
    // pixels, as far as the labels' minimum widths allow.
    for (int i = 0; i < 5; ++i)
        grid->setColumnStretch(i, columnStretch[i]);
    setNight(night);
}

void SleepMetricStatisticsTable::setNight(const sleep::Sleep &night)
{
    m_rows = sleepStatisticRows(night, L10n::isFinnish());
    rebuild();
}

// Gives a null string where the grid has no cell or the cell is no label. The first and last
// header cells are empty as well, so an empty result does not prove that the cell is missing.
QString SleepMetricStatisticsTable::cellText(int row, int column) const
{
    auto *grid = static_cast<QGridLayout *>(layout());
    QLayoutItem *item = grid->itemAtPosition(row, column);
    auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

void SleepMetricStatisticsTable::rebuild()
{
    auto *grid = static_cast<QGridLayout *>(layout());
    // Comes before the check for rows, so that a night without any also clears the cells of the
    // night before.
    kit::deleteLayoutItems(grid);
    // No rows, no header: the table takes no room, not even its layout's spacing.
    if (m_rows.empty()) {
        m_hiddenForNoRows = true;
        hide();
        setFixedHeight(0);
        return;
    }
    // Undoes setFixedHeight(0), which set both the minimum and the maximum to 0.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    // Shows the table again just when it had hidden itself for want of rows. If the owner hides a
    // table that has rows, the next night does not bring it back.
    if (std::exchange(m_hiddenForNoRows, false))
        show();
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    const auto cell = [&](int row, int column, const QString &text, const kit::TextStyle &style) {
        auto *label = kit::makeStyledLabel(text, style, this, true);
        label->setContentsMargins(cellPadding, 6, cellPadding, 6);
        label->setAlignment((column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        grid->addWidget(label, row, column);
        return label;
    };
    const kit::TextStyle header = theme.text.labelMedium;
    const QStringList headers{QString(),
                              QStringLiteral("Min"),
                              QStringLiteral("Max"),
                              L10n::pick(u"Avg", u"Ka"),
                              QString()};
    for (int column = 0; column < headers.size(); ++column)
        cell(0, column, headers[column], header);
    QColor subdued = theme.scheme.onSurfaceVariant;
    subdued.setAlphaF(0.8);
    // The header takes grid row 0, so m_rows[i] goes to grid row i + 1: three metrics fill rows 1
    // to 3.
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const SleepStatisticRow &row = m_rows[static_cast<std::size_t>(i)];
        cell(i + 1, 0, row.metric, theme.text.bodyMedium);
        cell(i + 1, 1, row.minimum, theme.text.bodyMedium);
        cell(i + 1, 2, row.maximum, theme.text.bodyMedium);
        cell(i + 1, 3, row.average, theme.text.bodyMedium);
        cell(i + 1, 4, row.unit, theme.text.bodySmall.withColor(subdued));
    }
    // The header's tint is painted by the table itself, so new cells alone would not be sure to
    // redraw it.
    update();
}

void SleepMetricStatisticsTable::paintEvent(QPaintEvent * /*event*/)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    if (m_rows.empty() || !grid->itemAtPosition(0, 0))
        return;
    // The header row's faint tint.
    const QRect headerRow = grid->cellRect(0, 0).united(grid->cellRect(0, 4));
    QColor tint = kit::ThemeService::current().app.scheme.primary;
    tint.setAlphaF(0.06);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(headerRow), 6, 6);
}

} // namespace tavrolo::sleep_ui
