/*
 * Reads a duration by searching the text for each number-and-unit pair on its own, so a unit that
 * is absent counts as zero and other text between the pairs is ignored. The amounts are added up
 * as a magnitude in microseconds, and the sign is applied last.
 */
#include "features/training/polar_import/polar_duration.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tavrolo::polar_import {

namespace {

// Far beyond any recording; keeps hostile digit runs from overflowing.
constexpr double kLimitMicros = 1e17;

double firstMatch(const QString &text, const QRegularExpression &pattern)
{
    const auto match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

} // namespace

common::Microseconds parseDuration(QStringView text)
{
    static const QRegularExpression kDays(QStringLiteral("(\\d+)D"));
    static const QRegularExpression kHours(QStringLiteral("(\\d+)H"));
    static const QRegularExpression kMinutes(QStringLiteral("(\\d+)M"));
    static const QRegularExpression kSeconds(QStringLiteral("(\\d+\\.?\\d*)S"));

    QString rest = text.toString();
    if (rest.isEmpty())
        return common::Microseconds(0);
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest.remove(0, 1);
    // Days come before the "T", so the time part is read only after it.
    const auto timeStart = rest.indexOf(u'T');
    // With no "T" the same text serves both parts, so "P2D" gives two days and "45S" gives 45
    // seconds.
    const QString datePart = timeStart < 0 ? rest : rest.left(timeStart);
    if (const auto pt = rest.indexOf(u"PT"); pt >= 0)
        rest.remove(pt, 2);
    else if (timeStart >= 0)
        rest = rest.mid(timeStart + 1);

    const double days = firstMatch(datePart, kDays);
    const double hours = firstMatch(rest, kHours);
    const double minutes = firstMatch(rest, kMinutes);
    const double seconds = firstMatch(rest, kSeconds);
    // 3.5 s becomes 3500 ms here and 3,500,000 µs in the next step.
    const double millis = std::round(seconds * 1000.0); // halves away from zero
    double micros = millis * 1000.0 + minutes * 60e6 + hours * 3600e6 + days * 86400e6;
    // The bound must come before the cast, because converting a double outside the int64 range is
    // undefined.
    micros = std::clamp(micros, 0.0, kLimitMicros);
    const auto duration = common::Microseconds(static_cast<std::int64_t>(micros));
    return negative ? -duration : duration;
}

} // namespace tavrolo::polar_import
