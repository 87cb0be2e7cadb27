/*
 * Writes progress data out as JSON and as readable text, hashes it for Qt containers and names the
 * two enums' values.
 */
#include "ui_kit/content_widgets/progress_data.h"

#include "common/number_format.h"
#include "ui_kit/content_widgets/internal/json_or_null.h"

#include <QHash>

#include <nlohmann/json.hpp>

namespace tavrolo::content_widgets {

using internal::orNull;

namespace {

QString textOrNullForm(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

} // namespace

// An ordered object keeps the keys in the order written here; the plain json type would sort them.
nlohmann::ordered_json ProgressBarData::toMap() const
{
    return {{"currentValue", currentValue},
            {"targetValue", targetValue},
            {"label", label.toStdString()},
            {"title", orNull(title)},
            {"unit", orNull(unit)}};
}

// dump writes NaN and infinite numbers as null, so such values do not survive in the JSON.
QString ProgressBarData::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString ProgressBarData::toString() const
{
    return QStringLiteral("ProgressBarData(currentValue: ")
           + common::formatDoubleShortest(currentValue) + QStringLiteral(", targetValue: ")
           + common::formatDoubleShortest(targetValue) + QStringLiteral(", label: ") + label
           + QStringLiteral(", title: ") + textOrNullForm(title) + QStringLiteral(", unit: ")
           + textOrNullForm(unit) + u')';
}

// Leaves the unit out because equality ignores it, and equal data must hash alike. A missing and
// an empty title share a hash but stay unequal, which costs only a collision.
std::size_t qHash(const ProgressBarData &data, std::size_t seed)
{
    return qHashMulti(
        seed, data.currentValue, data.targetValue, data.label, data.title.value_or(QString()));
}

QString toString(ProgressWidgetType type)
{
    return type == ProgressWidgetType::Linear ? QStringLiteral("ProgressWidgetType.linear")
                                              : QStringLiteral("ProgressWidgetType.circular");
}

QString toString(GaugeLayoutMode mode)
{
    return mode == GaugeLayoutMode::Compact ? QStringLiteral("GaugeLayoutMode.compact")
                                            : QStringLiteral("GaugeLayoutMode.expanded");
}

} // namespace tavrolo::content_widgets
