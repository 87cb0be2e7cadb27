#pragma once

#include "ui_kit/kit_core/format_utils.h"

#include <QColor>
#include <QDate>
#include <QRectF>

class QPainter;

namespace tavrolo::calendars {

/// What a progress day cell needs to be drawn.
struct ProgressDayLook
{
    QDate day;
    double value = 0;
    bool hasTags = false;
    double scaleTop = 100;
    bool treatEmptyAsFailed = false;
    bool compact = false;
    bool hovered = false;
};

/// The colours of the theme a progress day is drawn in.
struct ProgressDayTheme
{
    QColor surface;
    QColor surfaceContainerHighest;
    QColor onSurface;
    QColor primary;
    bool dark = false;

    [[nodiscard]] static ProgressDayTheme current();
};

/// The fill of a day: future, empty (or failed), else the green at the value's intensity
/// composited over the surface.
[[nodiscard]] QColor
progressDayColor(const ProgressDayLook &day, const QDate &today, const ProgressDayTheme &theme);

/// Draws the cell in `rect`, scaled by 1.1 about its centre while hovered.
void paintProgressDay(QPainter &painter,
                      QRectF rect,
                      const ProgressDayLook &day,
                      const QDate &today,
                      const ProgressDayTheme &theme);

/// The tooltip of a day: "Mar 07, 2025" and "Value: 12.5"; the value with its unit when the
/// metric is given ("Value: 32.2 km").
[[nodiscard]] QString progressDayTooltip(const QDate &day,
                                         double value,
                                         const QString &metric = {},
                                         kit_core::VariableFormatOptions format = {});

} // namespace tavrolo::calendars
