/*
 * Turns the state of one progress day into its fill, border, tag dot and tooltip text. A grid
 * takes a theme snapshot with ProgressDayTheme::current() and passes it to paintProgressDay for
 * each cell, which asks progressDayColor for the fill. Nothing is kept between calls.
 */
#include "ui_kit/calendars/progress_day_painter.h"

#include "ui_kit/calendars/progress_calendar_layout.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tavrolo::calendars {

namespace {

constexpr QRgb failedRed = 0xFFF44336;
constexpr QRgb progressGreenDark = 0xFF4ADE80;
constexpr QRgb progressGreenLight = 0xFF15803D;
constexpr double hoverScale = 1.1;

// Blends channel by channel into an opaque colour, so what lies beneath the cell does not show
// through: 200 over 100 at alpha 0.5 gives 150.
QColor composite(const QColor &top, double alpha, const QColor &below)
{
    const auto mix = [alpha](int a, int b) {
        return static_cast<int>(std::lround(a * alpha + b * (1 - alpha)));
    };
    return QColor(mix(top.red(), below.red()),
                  mix(top.green(), below.green()),
                  mix(top.blue(), below.blue()));
}

} // namespace

ProgressDayTheme ProgressDayTheme::current()
{
    const auto &theme = kit::ThemeService::current();
    const auto &scheme = theme.app.scheme;
    // A scheme without a valid surfaceContainerHighest falls back to the plain surface.
    return {scheme.surface,
            scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest
                                                     : scheme.surface,
            scheme.onSurface,
            scheme.primary,
            scheme.brightness == kit::Brightness::Dark};
}

// The order of the tests matters: future days are sorted out first, so they are not marked as
// failed for having no value yet.
QColor
progressDayColor(const ProgressDayLook &day, const QDate &today, const ProgressDayTheme &theme)
{
    if (day.day > today)
        return kit::withOpacity(theme.surfaceContainerHighest, 0.3);
    if (day.value == 0)
        return day.treatEmptyAsFailed ? QColor::fromRgba(failedRed)
                                      : kit::withOpacity(theme.surfaceContainerHighest, 0.5);
    const double range = day.scaleTop;
    // A value of 50 on a scale up to 200 gives 0.25. A scale top of zero or less would make the
    // division meaningless, so any value then counts as full.
    const double ratio = range > 0 ? day.value / range : 1.0;
    const QColor base = QColor::fromRgba(theme.dark ? progressGreenDark : progressGreenLight);
    return composite(base, progressIntensity(ratio), theme.surface);
}

void paintProgressDay(QPainter &painter,
                      QRectF rect,
                      const ProgressDayLook &day,
                      const QDate &today,
                      const ProgressDayTheme &theme)
{
    if (day.hovered) {
        const QPointF centre = rect.center();
        // setSize keeps the top left corner in place, so the centre has to be restored for the
        // cell to grow evenly.
        rect.setSize(rect.size() * hoverScale);
        rect.moveCenter(centre);
    }
    const bool isToday = day.day == today;
    // Taken from the size after hover growth: 40 pixels give 7.2, while a cell of 8 would give
    // 1.44 and is raised to 2.
    const double radius = std::clamp(0.18 * std::min(rect.width(), rect.height()), 2.0, 10.0);
    const double border = (day.hovered || isToday) ? (day.compact ? 1.8 : 2.8) : 0.8;
    // Hover wins over today, so the current day changes its border colour under the pointer too.
    const QColor borderColor = day.hovered ? theme.primary
                               : isToday   ? theme.onSurface
                                           : kit::withOpacity(theme.onSurface, 0.5);
    QPainterPath shape;
    // A stroke runs centred on its path; moving the path in by half the width keeps the whole
    // border inside the rect.
    const double inset = border / 2;
    shape.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.fillPath(shape, progressDayColor(day, today, theme));
    painter.strokePath(shape, QPen(borderColor, border));
    if (day.hasTags) {
        const double dot = day.compact ? 4.0 : 8.0;
        QPainterPath circle;
        circle.addEllipse(rect.center(), dot / 2, dot / 2);
        painter.fillPath(circle, theme.primary);
    }
}

// The C locale keeps month names in English whatever the user's locale. `format` matters only with
// a metric; without one the bare number is shown.
QString progressDayTooltip(const QDate &day,
                           double value,
                           const QString &metric,
                           kit_core::VariableFormatOptions format)
{
    const QString shown = metric.isEmpty()
                              ? QString::number(value, 'f', value == std::floor(value) ? 1 : -1)
                              : kit_core::formatMetricValue(metric, value, format);
    return QLocale::c().toString(day, QStringLiteral("MMM dd, yyyy")) + QStringLiteral("\nValue: ")
           + shown;
}

} // namespace tavrolo::calendars
