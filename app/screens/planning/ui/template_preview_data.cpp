/*
 * Turns a template's tree of workout steps into the data its preview chart draws. The steps are
 * first laid out as a flat list of points in time order, each carrying the step's name, intensity
 * class and target in the one unit on display. templateChartData() adds the axis range and the
 * coloured bands, and the canvas data, value labels and tooltip are then built from that result
 * without going back to the steps. They count on points that never run back in time, so a step
 * starts at the last point's time and lengths are never negative.
 */
#include "screens/planning/ui/template_preview_data.h"

#include "features/planning/phase_intensity_color.h"
#include "features/planning/template_load_estimator.h"
#include "ui_kit/chart_core/chart_axis_label_adapter.h"
#include "ui_kit/kit_core/icon_glyph.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace tavrolo::planning_ui {
namespace {

using planning::IntensityUnit;
using planning::LengthUnit;
using planning::StepType;
using planning::WorkoutStep;
using planning::WorkoutStepPtr;
using widget_spec::ArgbColor;

// Multiplying minutes per kilometre by this gives minutes per mile: 5.0 becomes about 8.05, shown
// as 8:03.
constexpr double kilometresPerMile = 1.60934;
constexpr char16_t stepIconCodePoint = 0xE106; // list

// The toolkit's standard colours.
constexpr ArgbColor red{0xFFF44336};
constexpr ArgbColor orange{0xFFFF9800};
constexpr ArgbColor blue{0xFF2196F3};
constexpr ArgbColor green{0xFF4CAF50};
constexpr ArgbColor grey{0xFF9E9E9E};

// Indexed by the zone's position in the athlete's list; zones past the fifth are drawn grey.
constexpr ArgbColor heartRateBandColors[] = {
    {0xFFF8B195}, {0xFFF67280}, {0xFFC06C84}, {0xFF6C5B7B}, {0xFF355C7D}};
constexpr ArgbColor paceBandColors[] = {
    {0xFF9DB4C0}, {0xFF5C89A8}, {0xFF7B6B8C}, {0xFF503D6E}, {0xFF2A4B6D}};

// Replaces the colour's alpha rather than scaling it. An opacity of 0.2 gives an alpha of 51, and
// values outside 0 to 1 are clamped so the shift cannot spill over the colour bits.
ArgbColor withOpacity(ArgbColor color, double opacity)
{
    const auto alpha = static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    return {(color.argb & 0x00FFFFFFU) | alpha << 24};
}

// Without athlete settings the preview is in kilometres.
bool usesMiles(const settings::AthleteSettings *athlete)
{
    return athlete && athlete->usesMiles();
}

// Folds the target units into the few the chart can show, so a zone or a percentage of threshold
// shares the heart rate axis with plain beats per minute. A step with no target unit belongs to no
// axis.
std::optional<PreviewUnit> unitOfTarget(IntensityUnit unit)
{
    switch (unit) {
    case IntensityUnit::percentOfThresholdHr:
    case IntensityUnit::heartRate:
    case IntensityUnit::heartRateZone:
        return PreviewUnit::heartRate;
    case IntensityUnit::pace:
    case IntensityUnit::paceZone:
        return PreviewUnit::pace;
    case IntensityUnit::power:
        return PreviewUnit::power;
    case IntensityUnit::rpe:
        return PreviewUnit::rpe;
    case IntensityUnit::none:
        break;
    }
    return std::nullopt;
}

// The stored value is a zero-based index into the athlete's zones, with any fraction cut off. The
// result is the middle of that zone: bounds of 140 and 150 give 145. With no zones, or an index
// past the athlete's last one, the fixed table answers for indexes 0 to 4; beyond that there is no
// value.
std::optional<double> zoneHeartRate(const settings::AthleteSettings *athlete, double stored)
{
    const auto index = static_cast<long long>(std::trunc(stored));
    if (athlete && !athlete->heartRateZones.empty()) {
        if (index >= 0 && index < static_cast<long long>(athlete->heartRateZones.size())) {
            const auto &zone = athlete->heartRateZones[static_cast<std::size_t>(index)];
            return (static_cast<double>(zone.lowerBound) + static_cast<double>(zone.upperBound))
                   / 2.0;
        }
    }
    constexpr double fallback[] = {120, 140, 160, 175, 190};
    if (index >= 0 && index < 5)
        return fallback[index];
    return std::nullopt;
}

// Works like zoneHeartRate(), but the two sources differ in unit. The athlete's zone bounds are
// used unconverted, as they are for the axis range and the bands, while the fallback table is in
// seconds per kilometre and is converted here. Index 1 of the table gives 5.0, or about 8.05 for
// an athlete in miles.
std::optional<double> zonePace(const settings::AthleteSettings *athlete, double stored)
{
    const auto index = static_cast<long long>(std::trunc(stored));
    if (athlete && !athlete->paceZones.empty()) {
        if (index >= 0 && index < static_cast<long long>(athlete->paceZones.size())) {
            const auto &zone = athlete->paceZones[static_cast<std::size_t>(index)];
            return (zone.lowerBound + zone.upperBound) / 2.0;
        }
    }
    constexpr double fallbackSecondsPerKm[] = {360, 300, 240, 210, 180};
    if (index >= 0 && index < 5) {
        const double minutes = fallbackSecondsPerKm[index] / 60.0;
        return usesMiles(athlete) ? minutes * kilometresPerMile : minutes;
    }
    return std::nullopt;
}

// Pace targets are seconds per kilometre; an athlete in miles sees minutes per mile.
double paceMinutes(const settings::AthleteSettings *athlete, double secondsPerKm)
{
    const double minutes = secondsPerKm / 60.0;
    return usesMiles(athlete) ? minutes * kilometresPerMile : minutes;
}

// A bound whose target belongs to another unit is dropped, so it cannot land on an axis with a
// different scale. Pace bounds take the same conversion as the pace value, which keeps the dashed
// lines in line with the solid one.
std::optional<double> shownBound(PreviewUnit unit,
                                 IntensityUnit target,
                                 std::optional<double> bound,
                                 const settings::AthleteSettings *athlete)
{
    if (!bound || unitOfTarget(target) != unit)
        return std::nullopt;
    if (target == IntensityUnit::pace)
        return paceMinutes(athlete, *bound);
    return bound;
}

// Gives the height of the target line for one step, or nothing when the target is not measured in
// the unit on display.
std::optional<double> shownValue(PreviewUnit unit,
                                 const planning::IntensityTarget &target,
                                 const settings::AthleteSettings *athlete)
{
    if (unitOfTarget(target.unit) != unit)
        return std::nullopt;
    // For these units a value of zero beside a bound is read as "only a range was given", and the
    // line runs through its middle. A pace range of 270 to 300 seconds gives 285, shown as 4:45.
    // Zone targets are left out because zero is a real index there.
    const bool rangeOnly =
        target.unit == IntensityUnit::heartRate || target.unit == IntensityUnit::power
        || target.unit == IntensityUnit::pace || target.unit == IntensityUnit::rpe;
    if (rangeOnly && target.value == 0 && (target.minValue || target.maxValue)) {
        const double low = target.minValue.value_or(*target.maxValue);
        const double high = target.maxValue.value_or(*target.minValue);
        return shownBound(unit, target.unit, (low + high) / 2.0, athlete);
    }
    switch (target.unit) {
    case IntensityUnit::heartRate:
    case IntensityUnit::power:
    case IntensityUnit::rpe:
        return target.value;
    case IntensityUnit::percentOfThresholdHr:
        // A fixed factor, independent of the athlete's settings: a target of 90 is drawn at 166.5.
        return target.value * 1.85;
    case IntensityUnit::heartRateZone:
        return zoneHeartRate(athlete, target.value);
    case IntensityUnit::pace:
        return paceMinutes(athlete, target.value);
    case IntensityUnit::paceZone:
        return zonePace(athlete, target.value);
    case IntensityUnit::none:
        break;
    }
    return std::nullopt;
}

// Whether laying the step out adds any point: a repetition of nothing but empty repetitions
// adds none, however often it repeats them.
bool yieldsPoints(const WorkoutStep &step)
{
    // A repetition without a list of sub-steps counts as an ordinary step here, matching
    // Layout::step(), which draws it as a single block.
    if (step.type != StepType::repetition || !step.steps)
        return true;
    return std::any_of(step.steps->begin(), step.steps->end(), [](const WorkoutStepPtr &sub) {
        return yieldsPoints(*sub);
    });
}

// Collects the points of one preview while walking the steps. It only refers to the context, so
// the context has to outlive the walk.
struct Layout
{
    const PreviewContext &context;
    std::vector<TemplateChartPoint> points{};
    double cursor = 0.0;

    // The limit bounds both memory and the time spent on very long steps or large repeat counts.
    // Once it is reached the remaining steps are not drawn, and the step being laid out may lack
    // its end point.
    [[nodiscard]] bool full() const { return points.size() >= maxPreviewPoints; }

    void add(double time, const TemplateChartPoint &of)
    {
        if (full())
            return;
        TemplateChartPoint point = of;
        point.timeMinutes = time;
        points.push_back(std::move(point));
    }

    // Expands a repetition round by round and lays any other step out as a start point, one point
    // every half minute and an end point. A two-minute step starting at 10 gives 10, 10.5, 11,
    // 11.5 and 12.
    void step(const WorkoutStep &step)
    {
        if (full())
            return;
        if (step.type == StepType::repetition && step.steps) {
            if (!yieldsPoints(step))
                return;
            // The load estimate's count: a time or distance condition is measured against one
            // pass of the sub-steps, never taken as a number of rounds.
            const int rounds =
                planning::TemplateLoadEstimator::repeatCount(step, context.workoutType);
            // Checking full() here ends the rounds early; otherwise a huge count would go on
            // looping without adding anything.
            for (int round = 0; round < rounds && !full(); ++round) {
                for (const auto &sub : *step.steps)
                    this->step(*sub);
            }
            return;
        }
        // A step without a target still gets its points, with empty values, so it takes up its
        // time on the axis and has a phase band and a tooltip.
        TemplateChartPoint shown;
        shown.stepName = step.name;
        shown.intensityClass = step.intensityClass;
        if (step.intensityTarget) {
            const auto &target = *step.intensityTarget;
            shown.intensity = shownValue(context.unit, target, context.athlete);
            shown.intensityMin =
                shownBound(context.unit, target.unit, target.minValue, context.athlete);
            shown.intensityMax =
                shownBound(context.unit, target.unit, target.maxValue, context.athlete);
        }
        // The new step begins at the time the previous one ended, so a boundary holds two points
        // with equal times, one for each step. The stepped line, the phase bands and the tooltip
        // all rely on that pair.
        const double start = points.empty() ? cursor : points.back().timeMinutes;
        const double minutes = previewStepMinutes(step);
        add(start, shown);
        if (minutes > 0.5) {
            // The comparison is strict, so the end time is not added here as well as below. Steps
            // of half a minute or less have just their two ends.
            for (double t = start + 0.5; t < start + minutes && !full(); t += 0.5)
                add(t, shown);
        }
        add(start + minutes, shown);
        cursor = start + minutes;
    }
};

// Walks the tree depth first, a step before its sub-steps, and lists each name once. When steps
// share a name, the first one met decides the intensity class shown for it.
void collectLegend(const std::vector<WorkoutStepPtr> &steps,
                   std::unordered_set<QString> &seen,
                   std::vector<PreviewLegendEntry> &entries,
                   int depth)
{
    // Trees read from outside nest at most WorkoutStep::maxDepth deep; a hand-built one may
    // not have been read, so the walk stops there too.
    if (depth > WorkoutStep::maxDepth)
        return;
    for (const auto &step : steps) {
        if (seen.insert(step->name).second)
            entries.push_back({step->name, step->intensityClass});
        if (step->steps)
            collectLegend(*step->steps, seen, entries, depth + 1);
    }
}

std::optional<double> fieldOf(const TemplateChartPoint &point, PreviewField field)
{
    switch (field) {
    case PreviewField::intensity:
        return point.intensity;
    case PreviewField::intensityMin:
        return point.intensityMin;
    case PreviewField::intensityMax:
        return point.intensityMax;
    }
    return std::nullopt;
}

// Pads without cutting: 5 becomes "05", while a longer number keeps all its digits.
QString twoDigits(long long value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

QString previewUnitKey(PreviewUnit unit)
{
    switch (unit) {
    case PreviewUnit::heartRate:
        return QStringLiteral("heartRate");
    case PreviewUnit::pace:
        return QStringLiteral("pace");
    case PreviewUnit::power:
        return QStringLiteral("power");
    case PreviewUnit::rpe:
        return QStringLiteral("rpe");
    }
    return {};
}

// The pace title depends on the same setting as the conversion in paceMinutes(), so the two have
// to change together or the title would name the wrong unit.
QString previewUnitDisplayName(PreviewUnit unit, const settings::AthleteSettings *athlete)
{
    switch (unit) {
    case PreviewUnit::heartRate:
        return QStringLiteral("Heart Rate (bpm)");
    case PreviewUnit::pace:
        return usesMiles(athlete) ? QStringLiteral("Pace (min/mi)")
                                  : QStringLiteral("Pace (min/km)");
    case PreviewUnit::power:
        return QStringLiteral("Power (W)");
    case PreviewUnit::rpe:
        return QStringLiteral("RPE");
    }
    return {};
}

// The order of the units in the loop decides, not the order of the steps: a template with a pace
// step first and a heart rate step later opens on heart rate. Sub-steps of the given steps are not
// looked at, and heart rate is the answer when nothing matches.
PreviewUnit preferredPreviewUnit(const std::vector<WorkoutStepPtr> &steps)
{
    const auto any = [&](PreviewUnit unit) {
        return std::any_of(steps.begin(), steps.end(), [unit](const WorkoutStepPtr &step) {
            return step->intensityTarget && unitOfTarget(step->intensityTarget->unit) == unit;
        });
    };
    for (const PreviewUnit unit : {PreviewUnit::heartRate, PreviewUnit::power, PreviewUnit::pace}) {
        if (any(unit))
            return unit;
    }
    return PreviewUnit::heartRate;
}

// Lists each unit once, in the order the enum declares them. The result is never empty, so a
// caller can take its first entry.
std::vector<PreviewUnit> availablePreviewUnits(const std::vector<WorkoutStepPtr> &steps)
{
    std::vector<PreviewUnit> units;
    for (const auto &step : steps) {
        if (!step->intensityTarget)
            continue;
        const auto unit = unitOfTarget(step->intensityTarget->unit);
        if (unit && std::find(units.begin(), units.end(), *unit) == units.end())
            units.push_back(*unit);
    }
    if (units.empty())
        return {PreviewUnit::heartRate};
    std::sort(units.begin(), units.end());
    return units;
}

// Gives a step's width on the time axis, which is exact only for lengths in seconds: 90 becomes
// 1.5. A distance gets five minutes whatever its size, and a step counted in repetitions gets one.
// A length that is not finite counts as zero, since it would otherwise spoil the time of every
// later point.
double previewStepMinutes(const WorkoutStep &step)
{
    switch (step.length.unit) {
    case LengthUnit::second:
        // A negative length would run the time axis backwards.
        return std::isfinite(step.length.value) ? std::max(0.0, step.length.value / 60.0) : 0.0;
    case LengthUnit::meter:
    case LengthUnit::mile:
    case LengthUnit::kilometer:
    case LengthUnit::yard:
        return 5.0;
    case LengthUnit::repetition:
        break;
    }
    return 1.0;
}

std::vector<TemplateChartPoint> templatePreviewPoints(const std::vector<WorkoutStepPtr> &steps,
                                                      const PreviewContext &context)
{
    Layout layout{context};
    for (const auto &step : steps)
        layout.step(*step);
    // The explicit move matters: a member of a local object is not moved by a plain return, so the
    // points would be copied.
    return std::move(layout.points);
}

// Finds a range holding the given values and, if shown, the athlete's zones, with a margin around
// them. Heart rates from 120 to 160 span 40, so the margin is 4 and the axis runs from 116 to 164.
// With nothing to go by, heart rate has a default range and the other units have none.
std::optional<PreviewChartAxisRange>
computePreviewYAxisRange(const settings::AthleteSettings *athlete,
                         const std::vector<double> &values,
                         PreviewUnit unit,
                         bool showHrZones,
                         bool showPaceZones)
{
    std::vector<double> all = values;
    if (athlete) {
        if (unit == PreviewUnit::heartRate && showHrZones && !athlete->heartRateZones.empty()) {
            // Both ends are searched over all zones, so the range does not depend on the order
            // they are stored in.
            double low = static_cast<double>(athlete->heartRateZones.front().lowerBound);
            double high = static_cast<double>(athlete->heartRateZones.front().upperBound);
            for (const auto &zone : athlete->heartRateZones) {
                low = std::min(low, static_cast<double>(zone.lowerBound));
                high = std::max(high, static_cast<double>(zone.upperBound));
            }
            all.push_back(low);
            all.push_back(high);
        } else if (unit == PreviewUnit::pace && showPaceZones && !athlete->paceZones.empty()) {
            for (const auto &zone : athlete->paceZones) {
                all.push_back(zone.lowerBound);
                all.push_back(zone.upperBound);
            }
        }
    }
    if (all.empty()) {
        if (unit == PreviewUnit::heartRate)
            return PreviewChartAxisRange{95, 190};
        return std::nullopt;
    }
    const auto [lowest, highest] = std::minmax_element(all.begin(), all.end());
    double lo = *lowest;
    double hi = *highest;
    const bool pace = unit == PreviewUnit::pace;
    double span = hi - lo;
    // A single value or a flat line has no span, and an axis of zero height could not be divided
    // by later. A constant 150 beats gets a margin of 2, giving 148 to 152; a constant pace of 5.0
    // gets 0.1, giving 4.9 to 5.1.
    if (!(span > 0))
        span = pace ? 0.5 : 10.0;
    const double margin = std::max(span * 0.1, pace ? 0.1 : 2.0);
    const bool anyNegative = *lowest < 0;
    lo -= margin;
    hi += margin;
    // The margin alone must not push the axis below zero. Values from 1 to 30 would start at -1.9
    // and start at 0 instead; data that is itself negative keeps its margin.
    if (lo < 0 && !anyNegative)
        lo = 0;
    return PreviewChartAxisRange{lo, hi};
}

// Pace is given in minutes and reads as minutes and seconds, so 4.75 becomes 4:45. The other units
// are rounded to a whole number.
QString formatPreviewValue(PreviewUnit unit, double value)
{
    if (unit != PreviewUnit::pace)
        return QString::number(std::llround(value));
    long long minutes = static_cast<long long>(std::floor(value));
    long long seconds = std::llround((value - static_cast<double>(minutes)) * 60.0);
    // Rounding can reach a full minute: 4.999 gives 59.94 seconds, which rounds to 60 and has to
    // read 5:00, not 4:60.
    if (seconds >= 60) {
        minutes += 1;
        seconds -= 60;
    }
    return QString::number(minutes) + u':' + twoDigits(seconds);
}

// Points alone do not mean there is a line to draw: steps without a target in the shown unit have
// points too.
bool TemplateChartData::hasIntensity() const
{
    return std::any_of(points.begin(), points.end(), [](const TemplateChartPoint &point) {
        return point.intensity.has_value();
    });
}

TemplateChartData templateChartData(const std::vector<WorkoutStepPtr> &steps,
                                    const PreviewDisplay &display,
                                    const settings::AthleteSettings *athlete,
                                    planning::WorkoutType workoutType)
{
    TemplateChartData data;
    data.unit = display.unit;
    data.points = templatePreviewPoints(steps, {display.unit, athlete, workoutType});
    data.paceAxis = display.unit == PreviewUnit::pace;
    data.axisTitle = previewUnitDisplayName(display.unit, athlete);
    switch (display.unit) {
    case PreviewUnit::heartRate:
        data.lineColor = red;
        break;
    case PreviewUnit::power:
        data.lineColor = orange;
        break;
    case PreviewUnit::pace:
        data.lineColor = blue;
        break;
    case PreviewUnit::rpe:
        data.lineColor = green;
        break;
    }

    // The bounds count as well as the targets, so the dashed range lines also fit inside the axis.
    std::vector<double> values;
    for (const auto &point : data.points) {
        for (const auto &value : {point.intensity, point.intensityMin, point.intensityMax}) {
            if (value)
                values.push_back(*value);
        }
    }
    if (const auto range = computePreviewYAxisRange(
            athlete, values, display.unit, display.showHrZones, display.showPaceZones)) {
        data.minY = range->min;
        data.maxY = range->max;
    }

    // Each pair of neighbouring points gives one band in the class of the earlier point, so a
    // ten-minute step is covered by twenty adjoining bands. The pair at a step boundary has no
    // width and is skipped.
    for (std::size_t i = 1; i < data.points.size(); ++i) {
        const auto &from = data.points[i - 1];
        const auto &to = data.points[i];
        if (from.timeMinutes != to.timeMinutes)
            data.phaseBands.push_back(
                {from.timeMinutes,
                 to.timeMinutes,
                 planning::getPhaseIntensityClassColor(from.intensityClass, 0.2)});
    }
    if (athlete && display.unit == PreviewUnit::heartRate && display.showHrZones) {
        for (std::size_t i = 0; i < athlete->heartRateZones.size(); ++i) {
            const auto &zone = athlete->heartRateZones[i];
            const ArgbColor color =
                i < std::size(heartRateBandColors) ? heartRateBandColors[i] : grey;
            data.zoneBands.push_back({static_cast<double>(zone.lowerBound),
                                      static_cast<double>(zone.upperBound),
                                      withOpacity(color, 0.2)});
        }
    } else if (athlete && display.unit == PreviewUnit::pace && display.showPaceZones) {
        for (std::size_t i = 0; i < athlete->paceZones.size(); ++i) {
            const auto &zone = athlete->paceZones[i];
            const ArgbColor color = i < std::size(paceBandColors) ? paceBandColors[i] : grey;
            data.zoneBands.push_back({zone.lowerBound, zone.upperBound, color});
        }
    }
    return data;
}

// Builds a line that stays level and then jumps, instead of sloping from one target to the next.
// Each value is carried up to the next point's time before the new one takes over. With 150 at 0
// and 1, and 170 at 1 and 2, the line runs level to 1, rises straight up there and runs level to
// 2. Points without a value are passed over, so a gap between two targets is bridged at the
// earlier value.
std::vector<chart_core::ChartSpot> previewStepSpots(const std::vector<TemplateChartPoint> &points,
                                                    PreviewField field)
{
    std::vector<chart_core::ChartSpot> spots;
    const TemplateChartPoint *previous = nullptr;
    double previousValue = 0.0;
    for (const auto &point : points) {
        const auto value = fieldOf(point, field);
        if (!value)
            continue;
        if (previous && previous->timeMinutes != point.timeMinutes) {
            spots.push_back({previous->timeMinutes, previousValue});
            spots.push_back({point.timeMinutes, previousValue});
        }
        previous = &point;
        previousValue = *value;
    }
    // The loop only emits a point when a later one follows, so the last value is closed here. A
    // field with no values at all yields an empty list.
    if (previous)
        spots.push_back({previous->timeMinutes, previousValue});
    return spots;
}

// Without any target in the shown unit the result has no line series, and the chart widget takes
// that as its sign to leave out the axis titles and labels.
chart_core::ChartCanvasData
templateCanvasData(const TemplateChartData &data, ArgbColor gridColor, double chartWidth)
{
    chart_core::ChartCanvasData canvas;
    canvas.minY = data.drawnMinY();
    canvas.maxY = data.drawnMaxY();
    // Fewer minutes mean a faster pace, so the axis is turned over to put faster steps higher.
    canvas.invertedY = data.paceAxis;
    auto intensity = previewStepSpots(data.points, PreviewField::intensity);
    if (data.points.empty() || intensity.empty())
        return canvas;
    // Every phase on the time axis, those without a target too (a warm-up at its own pace):
    // their bands show where the targeted line does not.
    canvas.minX = std::min(data.points.front().timeMinutes, intensity.front().x);
    canvas.maxX = std::max(data.points.back().timeMinutes, intensity.back().x);
    // The spots are moved away here, so the time range above has to be read from them first.
    canvas.lineSeries.push_back({.spots = std::move(intensity),
                                 .color = data.lineColor,
                                 .width = 3.0,
                                 .showDots = true,
                                 .dotRadius = 3.0});
    for (const PreviewField field : {PreviewField::intensityMin, PreviewField::intensityMax}) {
        auto spots = previewStepSpots(data.points, field);
        if (spots.empty())
            continue;
        canvas.lineSeries.push_back({.spots = std::move(spots),
                                     .color = withOpacity(data.lineColor, 0.5),
                                     .width = 2.0,
                                     .dashPattern = {3.0, 3.0}});
    }
    canvas.rangeAnnotations.horizontal = data.zoneBands;
    canvas.rangeAnnotations.vertical = data.phaseBands;
    // The label builder outlives this call, so it captures a copy of the unit and not a reference
    // to the data.
    const auto unit = data.unit;
    canvas.titles.left = {.shown = true,
                          .reservedSize = 48.0,
                          .labelBuilder = [unit](double value, const chart_core::ChartTitleMeta &) {
                              return chart_core::ChartAxisLabel{formatPreviewValue(unit, value)};
                          }};
    // The x values are minutes: the ticks fall on clock steps counted from the start, and a
    // label past an hour reads its hours (1:15:00, not 75).
    constexpr double labelWidth = 56.0;
    // Stands in for the width while the chart has none yet, so the tick interval is still worked
    // out from a positive number.
    constexpr double unknownWidth = 360.0;
    canvas.titles.bottom = {
        .shown = true,
        .reservedSize = 28.0,
        .interval = chart_core::ChartAxisLabelAdapter::elapsedLabelInterval(
            labelWidth,
            chartWidth > 0.0 ? chartWidth : unknownWidth,
            canvas.maxX,
            canvas.minX,
            48.0,
            1.0 / 60.0),
        .includeMax = false,
        .labelBuilder = [](double value, const chart_core::ChartTitleMeta &) {
            return chart_core::ChartAxisLabel{
                chart_core::ChartAxisLabelAdapter::elapsedTimeText(std::round(value * 60.0))};
        }};
    canvas.gridStyle = {.vertical = true, .color = gridColor};
    // The labels at the top and right ends of the axes stay whole.
    canvas.padding = QMarginsF(0, 8, 12, 0);
    return canvas;
}

// Places value boxes on the line, in coordinates relative to the plot; the caller adds the plot's
// own offset.
std::vector<charts::ChartBoxLabel>
templateIntensityLabels(const TemplateChartData &data, double width, double height)
{
    std::vector<charts::ChartBoxLabel> labels;
    if (data.points.empty())
        return labels;
    const double first = data.points.front().timeMinutes;
    const double span = data.points.back().timeMinutes - first;
    const double minY = data.drawnMinY();
    const double maxY = data.drawnMaxY();
    // Both differences are divisors below, so a chart without duration or height gets no labels.
    if (!(span > 0) || maxY == minY)
        return labels;

    struct Group
    {
        QString key;
        const TemplateChartPoint *first;
        const TemplateChartPoint *last;
    };

    std::vector<Group> groups;
    std::unordered_map<QString, std::size_t> byKey;
    for (const auto &point : data.points) {
        // Points with the same step name and the same target form one group, even when other steps
        // lie between them. The rounds of a repetition therefore share one label. Seventeen digits
        // keep any two different values apart in the key.
        const QString key = point.stepName + u'_'
                            + (point.intensity ? QString::number(*point.intensity, 'g', 17)
                                               : QStringLiteral("null"));
        // The map stores the position the new group is about to take, so a later point with the
        // same key finds its group and only moves the group's end.
        const auto [at, added] = byKey.try_emplace(key, groups.size());
        if (added)
            groups.push_back({key, &point, &point});
        else
            groups[at->second].last = &point;
    }
    const ArgbColor fill = withOpacity(data.lineColor, 0.8);
    // Every second group is labelled, in order of first appearance. Groups without a target get no
    // box but still count in the stepping.
    for (std::size_t i = 0; i < groups.size(); i += 2) {
        const auto &group = groups[i];
        if (!group.first->intensity)
            continue;
        const double v = *group.first->intensity;
        const double middle = (group.first->timeMinutes + group.last->timeMinutes) / 2.0;
        // Centres a box taken as 32 wide on the group's middle: halfway along a plot 300 wide its
        // left edge is at 134. The inner maximum keeps the upper limit from falling below the
        // lower one on a very narrow plot, which std::clamp does not allow.
        const double left =
            std::clamp((middle - first) / span * width - 16, 0.0, std::max(0.0, width - 32));
        // The share of the height from the bottom, turned over for pace to match the inverted
        // axis. A heart rate of 150 on an axis from 100 to 200 gives 0.5, which puts the top edge
        // at 86 in a plot 200 high.
        const double fraction =
            data.paceAxis ? (maxY - v) / (maxY - minY) : (v - minY) / (maxY - minY);
        const double top =
            std::clamp((1 - fraction) * height - 14, 0.0, std::max(0.0, height - 20));
        labels.push_back({formatPreviewValue(data.unit, v), QPointF(left, top), fill});
    }
    return labels;
}

QString previewTooltipTime(double minutes)
{
    // Rounding to milliseconds first absorbs floating-point error, so a time a hair under a whole
    // second does not lose that second in the division. 75.5 minutes reads 1:15:30, and half a
    // minute reads 00:30.
    const long long totalMs = std::llround(minutes * 60'000.0);
    const long long totalSeconds = totalMs / 1000;
    const long long hours = totalSeconds / 3600;
    const long long minutesInHour = totalSeconds / 60 % 60;
    const long long secondsInMinute = totalSeconds % 60;
    QString text = QStringLiteral("Time: ");
    if (hours > 0)
        text += QString::number(hours) + u':';
    return text + twoDigits(minutesInHour) + u':' + twoDigits(secondsInMinute);
}

// Describes the point in force at the hovered time. The binary search needs points sorted by time,
// as the layout leaves them. Without a hover or any points the tooltip stays empty.
chart_core::ChartTooltipData templateTooltip(const TemplateChartData &data,
                                             std::optional<double> hoveredX)
{
    chart_core::ChartTooltipData tooltip;
    if (!hoveredX || data.points.empty())
        return tooltip;
    // The last point at or before the hover: on a boundary that is the later step's first.
    const auto after =
        std::upper_bound(data.points.begin(),
                         data.points.end(),
                         *hoveredX,
                         [](double x, const TemplateChartPoint &p) { return x < p.timeMinutes; });
    // A hover before the first point has nothing in front of it and falls back to that first
    // point.
    const TemplateChartPoint &point =
        after == data.points.begin() ? data.points.front() : *(after - 1);
    tooltip.title = previewTooltipTime(point.timeMinutes);
    tooltip.entries.push_back(
        {.label = QStringLiteral("Step"),
         .value = point.stepName.isEmpty() ? QStringLiteral("N/A") : point.stepName,
         .color = data.lineColor,
         .icon = kit_core::IconGlyph{stepIconCodePoint}});
    if (point.intensity)
        tooltip.entries.push_back({.label = QStringLiteral("Target"),
                                   .value = formatPreviewValue(data.unit, *point.intensity),
                                   .color = data.lineColor});
    return tooltip;
}

std::vector<PreviewLegendEntry> previewLegendEntries(const std::vector<WorkoutStepPtr> &steps)
{
    std::vector<PreviewLegendEntry> entries;
    std::unordered_set<QString> seen;
    // Depth counts from 1 at the top level, the base against which the walk's limit is measured.
    collectLegend(steps, seen, entries, 1);
    return entries;
}

} // namespace tavrolo::planning_ui
