/*
 * Formats durations, distances and step lengths as short display text and picks a colour for an
 * intensity class. formatStepLength sends seconds to the clock format and metres to
 * formatPlannedDistance, so a step and a plan show the same distance alike. Nothing here keeps
 * state; a result depends on the arguments alone.
 */
#include "ui_kit/content_widgets/template_formats.h"

#include <array>
#include <cmath>

namespace tavrolo::content_widgets {

namespace {

struct IntensityColors
{
    // Two accepted spellings in lower case, since the lookup lowers its input first; an entry with
    // a single spelling repeats it.
    std::array<QStringView, 2> classes;
    QRgb dark;
    QRgb light;
};

constexpr std::array intensityColorTable{
    IntensityColors{{u"warmup", u"warm_up"}, 0xFFFB923C, 0xFFC2410C},
    IntensityColors{{u"active", u"active"}, 0xFF4ADE80, 0xFF15803D},
    IntensityColors{{u"rest", u"recovery"}, 0xFF60A5FA, 0xFF1D4ED8},
    IntensityColors{{u"cooldown", u"cool_down"}, 0xFFC084FC, 0xFF6D28D9},
};

QString twoDigits(long long value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString formatStepSeconds(double value)
{
    // Rounding comes before the split so that a carry reaches the larger units: 59.6 becomes 60
    // and then "1:00", and 3599.5 becomes "1:00:00".
    const long long seconds = std::llround(value);
    if (seconds < 3600)
        return QString::number(seconds / 60) + u':' + twoDigits(seconds % 60);
    return QString::number(seconds / 3600) + u':' + twoDigits(seconds % 3600 / 60) + u':'
           + twoDigits(seconds % 60);
}

} // namespace

QString formatPlannedHours(double hours)
{
    // Rounded before the split as well: 1.999 h is 119.94 minutes, taken as 120 and shown as "2
    // h".
    const long long minutes = std::llround(hours * 60);
    const long long wholeHours = minutes / 60;
    const long long rest = minutes % 60;
    if (wholeHours == 0)
        return QString::number(rest) + QStringLiteral(" min");
    if (rest == 0)
        return QString::number(wholeHours) + QStringLiteral(" h");
    return QStringLiteral("%1 h %2 min").arg(wholeHours).arg(rest);
}

QString formatPlannedDistance(double metres)
{
    if (metres < 1000)
        return QString::number(std::llround(metres)) + QStringLiteral(" m");
    const double kilometres = metres / 1000;
    if (kilometres >= 10)
        return QString::number(std::llround(kilometres)) + QStringLiteral(" km");
    return QString::number(kilometres, 'f', 1) + QStringLiteral(" km");
}

QString formatStepLength(QStringView unit, double value)
{
    const QString lower = unit.toString().toLower();
    if (lower == u"second" || lower == u"seconds")
        return formatStepSeconds(value);
    if (lower == u"meter" || lower == u"meters")
        return formatPlannedDistance(value);
    // Only the comparison above is in lower case; the unit is shown as it was passed in.
    return QString::number(value, 'f', 0) + u' ' + unit;
}

QColor intensityClassColor(QStringView intensityClass, widget_spec::Brightness brightness)
{
    const QString lower = intensityClass.toString().toLower();
    const bool dark = brightness == widget_spec::Brightness::Dark;
    for (const IntensityColors &entry : intensityColorTable) {
        if (lower == entry.classes[0] || lower == entry.classes[1])
            return QColor::fromRgba(dark ? entry.dark : entry.light);
    }
    // A class that matches no entry gets a neutral grey instead of an invalid colour.
    return QColor::fromRgba(dark ? 0xFFA1A1AA : 0xFF52525B);
}

} // namespace tavrolo::content_widgets
