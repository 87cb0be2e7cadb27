/*
 * Builds the widgets that show window statistics as a wrapping flow. makeStatisticsFlow creates
 * the container and adds one item per statistic in the order given; each item stacks a row with
 * value and unit above the label. Fonts and colours are taken from the current theme while the
 * items are built.
 */
#include "screens/training/charts/statistics_items.h"

#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::training_charts {

namespace {

constexpr double statisticsItemSpacing = 24;
constexpr double statisticsLineSpacing = 16;
constexpr double statisticsUnitOpacity = 0.7;

QLabel *statisticsLabel(const QString &text, const kit::TextStyle &style, QColor color)
{
    return kit::makeStyledLabel(text, style.withColor(color), nullptr, true);
}

// The item is returned without a parent, so the caller has to place it in one.
QWidget *statisticItem(const WindowStatistic &statistic)
{
    const auto &theme = kit::ThemeService::current().app;
    const QColor text = theme.scheme.onSurface;
    auto *item = new QWidget;
    // The label is part of the object name, so changing a label's text also changes the name the
    // item is found by.
    item->setObjectName(QStringLiteral("statistic_") + statistic.label);
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *valueRow = new QHBoxLayout;
    valueRow->setSpacing(3);
    // Value and unit are both aligned to the bottom, so the smaller unit text sits low beside the
    // value and not at mid-height.
    valueRow->addWidget(
        statisticsLabel(statistic.value, theme.text.titleMedium.withWeight(700), text),
        0,
        Qt::AlignBottom);
    // Without a unit no label is made, which avoids an empty widget and its gap.
    if (!statistic.unit.isEmpty()) {
        QColor dimmed = text;
        dimmed.setAlphaF(statisticsUnitOpacity);
        valueRow->addWidget(
            statisticsLabel(statistic.unit, theme.text.labelSmall, dimmed), 0, Qt::AlignBottom);
    }
    // Takes up the spare width so that value and unit stay together at the left.
    valueRow->addStretch();
    column->addLayout(valueRow);
    column->addWidget(statisticsLabel(statistic.label, theme.text.labelSmall, text));
    return item;
}

} // namespace

QWidget *makeStatisticsFlow(const std::vector<WindowStatistic> &statistics, QWidget *parent)
{
    auto *flow = new kit::WrapRow(statisticsItemSpacing, statisticsLineSpacing, parent);
    flow->setObjectName(QStringLiteral("statisticsFlow"));
    for (const WindowStatistic &statistic : statistics) {
        flow->addWidget(statisticItem(statistic));
    }
    return flow;
}

} // namespace tavrolo::training_charts
