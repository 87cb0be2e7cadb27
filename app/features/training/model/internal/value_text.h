/*
 * Turns any field value into text for describeFields, picking the form by type through overloads
 * of valueText. The templates call valueText again for what they hold, so an optional list of
 * records is written from the inside out. The plain overloads are declared above the templates
 * because a call with a double or an integer finds only what was declared before it.
 */
#pragma once

#include "common/date_time.h"
#include "features/training/model/time_series.h"
#include "features/training/model/zone_map.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <cstdint>
#include <optional>
#include <vector>

// The readable text form of the values inside the records' toString: Dart-like, so logs read
// the same whichever record prints them.
namespace tavrolo::training::internal {

QString valueText(const QString &text);
/// Shortest text that reads back as the same double; a whole number keeps ".0".
QString valueText(double value);
QString valueText(std::int64_t value);
QString valueText(const common::DateTime &time);
/// "H:MM:SS.ffffff".
QString valueText(common::Microseconds duration);
QString valueText(const Coordinate &position);

// Records print through their own toString. DateTime has one too, but its plain overload is
// preferred to this template.
template<typename R>

requires requires(const R &record)
{
    {
        record.toString()
        } -> std::convertible_to<QString>;
}

QString valueText(const R &record)
{
    return record.toString();
}

template<typename T>
QString valueText(const std::optional<T> &value)
{
    // A missing value and the text "null" look the same in the output.
    return value ? valueText(*value) : QStringLiteral("null");
}

template<typename T>
QString valueText(const std::vector<T> &list)
{
    // An empty list leaves no parts and prints as "[]".
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(list.size()));
    for (const auto &element : list) {
        parts.append(valueText(element));
    }
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

template<typename V>
QString valueText(const TimeSeries<V> &series)
{
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(series.size()));
    for (std::size_t i = 0; i < series.size(); ++i) {
        parts.append(valueText(series.timeAt(i)) + QStringLiteral(": ")
                     + valueText(series.valueAt(i)));
    }
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

template<typename V>
QString valueText(const ZoneMap<V> &zones)
{
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(zones.size()));
    for (const auto &[name, value] : zones.entries()) {
        // Entries keep the order of entries(), so a map of two reals prints like "{easy: 10.5,
        // hard: 3.0}".
        parts.append(name + QStringLiteral(": ") + valueText(value));
    }
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

} // namespace tavrolo::training::internal
