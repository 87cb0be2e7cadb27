/*
 * Derives the legends' text styles and series colours from the theme in force at the moment of the
 * call. Nothing is cached, so a caller that asks again on each paint or measurement follows a
 * theme change.
 */
#include "ui_kit/charts/legend_style.h"

#include "ui_kit/chart_core/chart_legend.h"
#include "ui_kit/kit/adaptive_series_color.h"
#include "ui_kit/kit/theme_service.h"

namespace tavrolo::charts {

namespace {

constexpr int legendNameWeight = 600;
constexpr double faintOpacity = 0.6;

} // namespace

LegendLook LegendLook::current()
{
    const kit::AppTheme &app = kit::ThemeService::current().app;
    QColor faintColor = app.scheme.onSurface;
    // Replaces the colour's alpha rather than scaling it.
    faintColor.setAlphaF(faintOpacity);
    // The shared base keeps the label's own weight: faintStatistic uses it as it is, and only
    // statistic is made heavier.
    const kit::TextStyle statistic =
        app.text.labelSmall.withSize(chart_core::RichLegendMetrics::statisticFontSize)
            .withColor(app.scheme.onSurface);
    return {.name =
                app.text.labelMedium.withWeight(legendNameWeight).withColor(app.scheme.onSurface),
            .statistic = statistic.withWeight(legendNameWeight),
            .faint = app.text.labelMedium.withWeight(legendNameWeight).withColor(faintColor),
            .faintStatistic = statistic.withColor(faintColor)};
}

QColor legendSeriesColor(widget_spec::ArgbColor color)
{
    return kit::adaptSeriesColorToBrightness(QColor::fromRgba(color.argb),
                                             kit::ThemeService::current().brightness());
}

} // namespace tavrolo::charts
