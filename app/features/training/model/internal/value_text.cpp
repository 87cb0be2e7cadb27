/*
 * Formats the plain values that the templates in value_text.h build on, with numbers in a form
 * that does not depend on the locale.
 */
#include "features/training/model/internal/value_text.h"

#include "common/number_format.h"

#include <cstdint>

namespace tavrolo::training::internal {

QString valueText(const QString &text)
{
    return text;
}

QString valueText(double value)
{
    return common::formatDoubleShortest(value);
}

QString valueText(std::int64_t value)
{
    return QString::number(value);
}

QString valueText(const common::DateTime &time)
{
    return time.toString();
}

QString valueText(common::Microseconds duration)
{
    const std::int64_t total = duration.count();
    // Negating in unsigned arithmetic keeps the smallest int64 from overflowing.
    const std::uint64_t magnitude =
        total < 0 ? 0 - static_cast<std::uint64_t>(total) : static_cast<std::uint64_t>(total);
    const auto micros = static_cast<qulonglong>(magnitude % 1'000'000);
    const auto seconds = static_cast<qulonglong>(magnitude / 1'000'000);
    // Hours are neither padded nor wrapped into days. 3725000042 microseconds give
    // "1:02:05.000042", and -1500000 give "-0:00:01.500000".
    return QStringLiteral("%1%2:%3:%4.%5")
        .arg(total < 0 ? QStringLiteral("-") : QString())
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(micros, 6, 10, QLatin1Char('0'));
}

QString valueText(const Coordinate &position)
{
    return u'(' + valueText(position.latitude) + QStringLiteral(", ")
           + valueText(position.longitude) + u')';
}

} // namespace tavrolo::training::internal
