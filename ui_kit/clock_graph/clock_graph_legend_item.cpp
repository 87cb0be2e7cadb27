/*
 * Writes a legend entry as a JSON map, as JSON text and as readable text, and hashes it.
 */
#include "ui_kit/clock_graph/clock_graph_legend_item.h"

#include <QColor>
#include <QHashFunctions>

namespace tavrolo::clock_graph {

widget_spec::Json ClockGraphLegendItem::toMap() const
{
    return {{"variable", variable.toStdString()},
            {"color", color.argb},
            {"averageTime", averageTime.toStdString()}};
}

QString ClockGraphLegendItem::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString ClockGraphLegendItem::toString() const
{
    return QStringLiteral("LegendItem(variable: %1, color: %2, averageTime: %3)")
        .arg(variable, QColor::fromRgba(color.argb).name(QColor::HexArgb), averageTime);
}

// Covers the same three fields as operator==, so equal entries hash alike. The leading :: reaches
// Qt's overloads, which this function's name would otherwise hide.
std::size_t qHash(const ClockGraphLegendItem &item, std::size_t seed)
{
    return ::qHash(item.variable, seed) ^ ::qHash(item.color.argb, seed)
           ^ ::qHash(item.averageTime, seed);
}

} // namespace tavrolo::clock_graph
