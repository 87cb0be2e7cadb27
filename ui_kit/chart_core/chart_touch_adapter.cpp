/*
 * Builds the callbacks and styles that let touch events on line and bar charts drive a hover
 * controller. Each event first goes through the caller's hooks; if it does not end the touch, an x
 * is taken from the touched spot or rod, or else from the fallback, and shown on the controller.
 * The callbacks hold the controller through a QPointer, which turns null when the controller is
 * destroyed, and own copies of everything else they read. The tooltip text, the spot marker and
 * the indicators put on series are made here as well.
 */
#include "ui_kit/chart_core/chart_touch_adapter.h"

#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/internal/chart_colors.h"

#include <QPointer>
#include <QRegularExpression>

#include <cmath>
#include <memory>

namespace tavrolo::chart_core {

namespace {

constexpr ArgbColor white{0xFFFFFFFFU};
constexpr ArgbColor black{0xFF000000U};
constexpr ArgbColor transparent{0x00000000U};

constexpr int nameWeight = 500;
constexpr int valueWeight = 600;

bool endsTheTouch(ChartTouchEventKind kind)
{
    return kind == ChartTouchEventKind::PointerExit || kind == ChartTouchEventKind::TapUp
           || kind == ChartTouchEventKind::PanEnd;
}

// PanUpdate counts too, so onTouchDown runs repeatedly during one drag. Kinds that neither helper
// names still reach onTouch and can move the hover, but call neither the down nor the up hook.
bool startsOrMovesTheTouch(ChartTouchEventKind kind)
{
    return kind == ChartTouchEventKind::TapDown || kind == ChartTouchEventKind::PanStart
           || kind == ChartTouchEventKind::PanUpdate;
}

// Hands the touch to the options' hooks and hides the hover when the touch ends; true when it
// ended. The hooks may remove the controller, so it is checked after them.
template<typename TouchOptions>
bool passTouchToHooks(const TouchOptions &options,
                      const QPointer<ChartHoverController> &target,
                      const ChartTouchEvent &event,
                      const ChartTouchResponse &response)
{
    // onTouch sees every event, including the one that ends the touch. On that event the order is
    // onTouch, hide, onTouchUp, so the hover is already told to hide when onTouchUp runs.
    if (options.onTouch)
        options.onTouch(event, response);
    if (endsTheTouch(event.kind)) {
        if (target)
            target->hide();
        if (options.onTouchUp)
            options.onTouchUp();
        return true;
    }
    if (startsOrMovesTheTouch(event.kind) && options.onTouchDown)
        options.onTouchDown();
    return false;
}

// The pointer-hover callback. The controller belongs to the chart and may be gone before the
// settings are, and onTouch may remove it: it is checked after every call out.
ChartTouchCallback hoverCallback(ChartHoverController *controller,
                                 std::vector<ChartLineSeries> series,
                                 ChartLineTouchOptions options)
{
    return [target = QPointer<ChartHoverController>(controller),
            lines = std::make_shared<const std::vector<ChartLineSeries>>(std::move(series)),
            options = std::move(options)](const ChartTouchEvent &event,
                                          const ChartTouchResponse &response) {
        if (passTouchToHooks(options, target, event, response))
            return;
        // A touched spot wins over the fallback, and the first one decides when there are several.
        // If neither gives an x, the hover stays as it is and is not hidden.
        std::optional<double> x;
        if (!response.touchedSpots.empty())
            x = response.touchedSpots.front().spot.x;
        else if (options.resolveFallbackX)
            x = options.resolveFallbackX(event.localPosition);
        if (!x || !target)
            return;
        target->showAtX(*x);
        if (target)
            target->updateIndicatorsForBars(*lines);
    };
}

} // namespace

ChartLineTouchSettings ChartTouchAdapter::lineTouchData(ChartHoverController *controller,
                                                        std::vector<ChartLineSeries> series,
                                                        ChartLineTouchOptions options)
{
    ChartLineTouchSettings settings;
    // Returns before the callback is set, so in this mode the hooks in the options are not called
    // either.
    if (options.interactionMode == ChartTouchInteractionMode::MobileInspect) {
        settings.enabled = false;
        return settings;
    }
    // The chart's own tooltip and indicators are switched off because the callback below drives
    // the hover through the controller.
    settings.handleBuiltInTouches = false;
    settings.touchSpotThreshold = 10.0;
    settings.distanceAlongXOnly = true;
    // Must stay ahead of the hoverCallback call, which moves the options away together with the
    // theme and names read here.
    if (options.context)
        settings.tooltip = tooltipData(*options.context, options.seriesNames);
    settings.spotIndicator = &ChartTouchAdapter::touchedSpotIndicator;
    settings.touchCallback = hoverCallback(controller, std::move(series), std::move(options));
    return settings;
}

ChartTouchCallback ChartTouchAdapter::barTouchData(ChartHoverController *controller,
                                                   std::vector<double> groupXs,
                                                   ChartBarTouchOptions options)
{
    // The result is an empty function; calling it would throw std::bad_function_call, so the
    // caller has to test it first.
    if (options.interactionMode == ChartTouchInteractionMode::MobileInspect)
        return {};
    return [target = QPointer<ChartHoverController>(controller),
            groupXs = std::move(groupXs),
            options = std::move(options)](const ChartTouchEvent &event,
                                          const ChartTouchResponse &response) {
        if (passTouchToHooks(options, target, event, response))
            return;
        std::optional<double> x;
        // Without a touched rod the index becomes the size, one past the end, so a single range
        // check covers this case and an index outside groupXs. With 3 groups, index 3 goes to the
        // fallback, and so does -1, which turns into a huge unsigned number.
        const auto group = response.touchedRod
                               ? static_cast<std::size_t>(response.touchedRod->groupIndex)
                               : groupXs.size();
        if (group < groupXs.size())
            x = groupXs[group];
        else if (options.resolveFallbackX)
            x = options.resolveFallbackX(event.localPosition);
        if (x && target)
            target->showAtX(*x);
    };
}

ChartLineTooltipSettings ChartTouchAdapter::tooltipData(const ChartTooltipTheme &context,
                                                        QStringList seriesNames)
{
    ChartLineTooltipSettings settings;
    settings.borderColor = context.dividerColor;
    settings.backgroundColor = internal::colorWithOpacity(context.cardColor, 0.95);
    const ArgbColor textColor = context.isDark ? white : black;
    // The function owns the names and the text colour, so the settings can outlive the theme they
    // were built from.
    settings.linesFor = [names = std::move(seriesNames),
                         textColor](const std::vector<ChartTouchedSpot> &spots) {
        std::vector<ChartTooltipLine> lines;
        lines.reserve(spots.size());
        for (const ChartTouchedSpot &touched : spots) {
            const QString value = formatTooltipValue(touched.spot.y);
            // QStringList::value gives an empty string for an index out of range, so a series
            // without a name entry shows just its value.
            const QString name = names.value(touched.seriesIndex);
            ChartTooltipLine line;
            if (!name.isEmpty()) {
                line.spans.push_back({QStringLiteral("● "), touched.color});
                line.spans.push_back({name + QStringLiteral(": "), textColor, nameWeight});
            }
            line.spans.push_back({value, textColor, valueWeight});
            lines.push_back(std::move(line));
        }
        return lines;
    };
    return settings;
}

ChartSpotIndicatorStyle ChartTouchAdapter::touchedSpotIndicator(ArgbColor seriesColor)
{
    return ChartSpotIndicatorStyle{.lineColor = transparent,
                                   .lineWidth = 0.0,
                                   .dotRadius = 5.0,
                                   .dotColor = internal::blendColors(seriesColor, white, 0.22),
                                   .dotStrokeColor = internal::colorWithOpacity(white, 0.8),
                                   .dotStrokeWidth = 2.0};
}

QString ChartTouchAdapter::formatTooltipValue(double value)
{
    // Infinity equals its own truncation, so the finite check is what keeps it out of the
    // whole-number path; NaN equals nothing and fails the comparison anyway.
    if (std::isfinite(value) && value == std::trunc(value))
        return QString::number(value, 'f', 0);
    // Works on text that always has two decimals, so zeros before the point are not at risk: 2.50
    // becomes 2.5, and 10.001 is first rounded to 10.00 and then cut to 10. Static, so the pattern
    // is set up once.
    static const QRegularExpression trailingZeros(QStringLiteral(R"(\.?0+$)"));
    return QString::number(value, 'f', 2).remove(trailingZeros);
}

std::vector<ChartLineSeries>
ChartTouchAdapter::applyIndicators(std::vector<ChartLineSeries> series,
                                   const ChartHoverController &controller)
{
    // Maps a series index to the one indicator it shows. Resolved before the loop changes the
    // series.
    const std::map<int, int> indicators = controller.resolveIndicatorsForBars(series);
    for (std::size_t i = 0; i < series.size(); ++i) {
        const auto found = indicators.find(static_cast<int>(i));
        // Cleared for every series, so one without an entry in the map loses the indicators it
        // came with.
        series[i].showingIndicators.clear();
        if (found != indicators.end())
            series[i].showingIndicators.push_back(found->second);
    }
    return series;
}

} // namespace tavrolo::chart_core
