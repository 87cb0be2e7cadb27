/*
 * Turns the lane model's values into text and hashes. A section's text and hash are built from
 * those of its widgets in stored order, and both hashes read just the fields that equality
 * compares, so equal values hash alike.
 */
#include "ui_kit/lanes/lane_model.h"

#include <QHashFunctions>
#include <QStringList>

namespace tavrolo::lanes {

QString toString(LaneWidgetSize size)
{
    return size == LaneWidgetSize::Full ? QStringLiteral("LaneWidgetSize.full")
                                        : QStringLiteral("LaneWidgetSize.half");
}

QString DashboardSectionWidget::toString() const
{
    return QStringLiteral("DashboardSectionWidget(id: %1, widgetId: %2, size: %3, order: %4)")
        .arg(id, widgetId, lanes::toString(size))
        .arg(order);
}

std::size_t qHash(const DashboardSectionWidget &widget, std::size_t seed)
{
    return qHashMulti(
        seed, widget.id, widget.widgetId, static_cast<int>(widget.size), widget.order);
}

QString DashboardSection::toString() const
{
    QStringList items;
    for (const DashboardSectionWidget &widget : widgets)
        items.push_back(widget.toString());
    // The title and the joined widgets go in together as the last step, so a percent sign and
    // digit inside them is not taken for a placeholder.
    return QStringLiteral("DashboardSection(laneIndex: %1, index: %2, title: %3, widgets: [%4])")
        .arg(laneIndex)
        .arg(index)
        .arg(title, items.join(QStringLiteral(", ")));
}

std::size_t qHash(const DashboardSection &section, std::size_t seed)
{
    // Only the fields equality compares: the title is always empty.
    std::size_t hash = qHashMulti(seed, section.laneIndex, section.index, QString());
    // The running hash seeds each next step, so the order of the widgets counts, as in equality.
    for (const DashboardSectionWidget &widget : section.widgets)
        hash = qHashMulti(hash, qHash(widget));
    return hash;
}

} // namespace tavrolo::lanes
