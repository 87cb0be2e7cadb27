/*
 * Turns an axis configuration into the titles of a chart: which sides are shown, how much room
 * each reserves, and a closure that writes the label at a tick. buildTitles ties the parts
 * together; it fixes the bottom layout first, then hands it to the bottom label closure. A closure
 * gets a tick value and the axis meta, and answers an empty label for a tick that is to stay
 * blank. The right axis has no grid of its own here: its ticks are primary values, converted just
 * before they become text. The bottom axis runs either by index, thinned with a stride, or by
 * value, thinned with an interval. The closures hold copies of their data, so they do not depend
 * on the config or the input staying alive.
 */
#include "common/date_time.h"
#include "ui_kit/chart_core/chart_axis_label_adapter.h"
#include "ui_kit/chart_core/chart_x_values.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace tavrolo::chart_core {

using widget_spec::XAxisType;

namespace {

// Bounds the measuring work when the interval is tiny compared with the range.
constexpr int maxMeasuredLabels = 64;
constexpr double yLabelPadding = 4 + 2;
// The height assumed for a y label; times the factor 1.6 in edgeLabelCrowdsPixels it gives the
// 28.8 pixels that thinnedForHeight also asks for at the axis ends.
constexpr double yLabelExtent = 18;
constexpr double slantAngle = -std::numbers::pi / 4;
constexpr double slantDrop = 20;
// Tolerance in units of one interval, so that rounding errors do not make an end that lies on the
// grid look off it.
constexpr double tickEpsilon = 1e-6;

bool isPositiveFinite(double value)
{
    return std::isfinite(value) && value > 0;
}

// The way from an axis end to the nearest grid tick inside; none for values between the ends.
std::optional<double> edgeDistance(const ChartTitleMeta &meta, double value)
{
    // Callers check that the interval is positive and finite before they come here, since it is
    // the divisor below. With min 3 and interval 5 the first tick inside is 5, so the distance is
    // 2; an end on the grid gives about 0.
    const double interval = meta.appliedInterval;
    if (value == meta.min)
        return std::ceil(meta.min / interval) * interval - meta.min;
    if (value == meta.max)
        return meta.max - std::floor(meta.max / interval) * interval;
    return std::nullopt;
}

bool isAxisEnd(const ChartTitleMeta &meta, double value)
{
    return value == meta.min || value == meta.max;
}

common::DateTime localDateOfMillis(double millis)
{
    return common::DateTime::fromMillisecondsSinceEpoch(std::llround(millis));
}

// Lists the values whose texts decide the axis width. The two ends go in first, so the cap cannot
// drop them, then the multiples of the interval between them: 3 to 12 with interval 5 gives 3, 12,
// 5, 10.
std::vector<double> yLabelValues(double minY, double maxY, double interval)
{
    std::vector<double> values;
    // An end that is itself a multiple of the interval would otherwise be listed and measured
    // twice.
    std::set<double> seen;
    const auto add = [&](double value) {
        if (values.size() < maxMeasuredLabels && seen.insert(value).second)
            values.push_back(value);
    };
    add(minY);
    add(maxY);
    const double first = std::ceil(minY / interval);
    const double last = std::floor(maxY / interval);
    // Counts whole steps and multiplies, so rounding errors do not add up as they would by adding
    // the interval repeatedly.
    for (double k = first; k <= last && values.size() < maxMeasuredLabels; ++k)
        add(k * interval);
    return values;
}

// Tells whether the label at an index is left out. The first and last labels stay, and the last
// regular one before the end gives way if it would sit closer than a stride to it: with 10 items
// and stride 4, labels 0, 4 and 9 stay while 8 goes.
bool isThinnedByIndex(int index, int count, int stride)
{
    // Besides hiding ticks outside the data, this keeps bottomIndexText from reading past the end
    // of slotValues.
    if (index < 0 || index >= count)
        return true;
    if (stride <= 1 || count <= 1 || index == 0 || index == count - 1)
        return false;
    // Must follow the check for index 0: with 3 items and stride 4 the index computed here is 0,
    // and the first label would be lost.
    const int remainder = (count - 1) % stride;
    if (remainder != 0 && index == count - 1 - remainder)
        return true;
    return index % stride != 0;
}

ChartLabelBuilder
yLabelBuilder(QString metric, bool fitInsideAlways, std::function<double(double)> shownValue)
{
    // The hiding tests use the raw tick value, because meta is in the same coordinates; shownValue
    // changes just the number that is printed.
    return [metric = std::move(metric), fitInsideAlways, shownValue = std::move(shownValue)](
               double value, const ChartTitleMeta &meta) -> ChartAxisLabel {
        using Adapter = ChartAxisLabelAdapter;
        if (Adapter::crowdsNeighbourTick(meta, value) || Adapter::offGridEdgeLabel(meta, value)
            || Adapter::thinnedForHeight(meta, value)
            || Adapter::edgeLabelCrowdsPixels(meta, value, yLabelExtent))
            return {};
        // buildTitles passes an empty function when there is no secondary axis, and calling an
        // empty std::function throws.
        if (!shownValue)
            return {};
        // The label at the lower end may stick out below the axis while the bottom titles are
        // shown; without them every label is fitted inside.
        return {.text = Adapter::formatY(metric, shownValue(value)),
                .fitInside = fitInsideAlways || value > meta.min};
    };
}

// What the bottom closure needs at each tick, held by value because the closure is called after
// buildTitles has returned.
struct BottomLabelContext
{
    ChartBottomAxisLayout layout{};
    std::vector<double> slotValues{};
    std::map<int, QString> categoryLabels{};
    XAxisType axisType = XAxisType::Date;
    ChartXLabelOptions textOptions{};
    double labelWidth = 0;
};

// Expects an index that isThinnedByIndex has let through, so it is within the slots. A category
// without an entry yields an empty text.
QString bottomIndexText(const BottomLabelContext &context, int index)
{
    if (context.axisType == XAxisType::Category) {
        const auto found = context.categoryLabels.find(index);
        return found == context.categoryLabels.end() ? QString() : found->second;
    }
    if (!context.slotValues.empty()) {
        const double slot = context.slotValues[static_cast<std::size_t>(index)];
        return formatGraphXAxisValue(
            localDateOfMillis(slot), context.axisType, context.textOptions);
    }
    // Without slots or categories the index mode is left with the record axis alone, so the index
    // itself is the value.
    return formatGraphXAxisValue(index, XAxisType::Record, context.textOptions);
}

ChartLabelBuilder bottomLabelBuilder(BottomLabelContext context)
{
    // Read here, as are the slant and the helper below, because context is moved into the returned
    // closure and must not be used afterwards.
    const bool byIndex = context.axisType == XAxisType::Category
                         || context.axisType == XAxisType::Record || !context.slotValues.empty();
    const bool slanted = context.layout.slanted;
    const auto place = [slanted](QString text) {
        return ChartAxisLabel{.text = std::move(text),
                              .angle = slanted ? slantAngle : 0.0,
                              .offsetY = slanted ? slantDrop : 0.0,
                              .fitInside = !slanted};
    };
    return [context = std::move(context), byIndex, place](double value,
                                                          const ChartTitleMeta &meta) {
        if (byIndex) {
            const double rounded = std::round(value);
            const int count = context.slotValues.empty()
                                  ? context.layout.itemCount
                                  : static_cast<int>(context.slotValues.size());
            // Must come before the cast: turning a NaN or a double outside the range of int into
            // an int is undefined behaviour.
            if (!std::isfinite(rounded) || std::abs(rounded) > 1e9)
                return ChartAxisLabel{};
            const int index = static_cast<int>(rounded);
            if (isThinnedByIndex(index, count, context.layout.stride))
                return ChartAxisLabel{};
            return place(bottomIndexText(context, index));
        }
        // In value mode the ends may fall between grid ticks, so an end label is dropped when it
        // is too near its neighbour, judged by interval and by the estimated label width in
        // pixels.
        if (ChartAxisLabelAdapter::crowdsNeighbourTick(meta, value)
            || ChartAxisLabelAdapter::edgeLabelCrowdsPixels(meta, value, context.labelWidth))
            return ChartAxisLabel{};
        return place(
            formatGraphXAxisValue(localDateOfMillis(value), context.axisType, context.textOptions));
    };
}

} // namespace

// The fallback width when the texts cannot be measured. The words match anywhere in the metric and
// in any case, so "Uptime" counts as wide through "time".
double ChartAxisLabelAdapter::reservedYAxisSize(QStringView metric)
{
    static const std::array<QStringView, 7> wideMetricWords{
        u"duration", u"time", u"distance", u"length", u"speed", u"pace", u"velocity"};
    const QString lower = metric.toString().toLower();
    const bool wide = std::ranges::any_of(wideMetricWords,
                                          [&](QStringView word) { return lower.contains(word); });
    return wide ? 64 : 50;
}

// Maps a primary value linearly onto the secondary range: with a primary axis of 0 to 100 and a
// secondary one of 20 to 60, the value 25 becomes 30.
double ChartAxisLabelAdapter::toSecondaryValue(double value, const ChartAxisConfig &config)
{
    const double secondaryMin = config.secondaryMinY.value_or(0);
    const double secondaryMax = config.secondaryMaxY.value_or(1);
    const double height = config.maxY - config.minY;
    // Written as a negation so that a NaN height also ends here and not in the division.
    if (!(height > 0))
        return secondaryMin;
    return secondaryMin + (value - config.minY) / height * (secondaryMax - secondaryMin);
}

double ChartAxisLabelAdapter::measuredYAxisSize(QStringView metric,
                                                const ChartAxisConfig &config,
                                                const ChartTextMeasure &measureText,
                                                bool secondary)
{
    // Both sides use the primary range, since the right labels stand at primary tick positions;
    // the secondary metric's name is kept out of the choice of interval.
    const auto interval =
        yAxisLabelInterval(config.maxY, config.minY, secondary ? QStringView() : metric);
    if (!std::isfinite(config.minY) || !std::isfinite(config.maxY) || !interval || !measureText)
        return reservedYAxisSize(metric);
    double widest = 0;
    for (double value : yLabelValues(config.minY, config.maxY, *interval)) {
        // Converted before formatting, because the width that counts is that of the text
        // yLabelBuilder will print.
        if (secondary)
            value = toSecondaryValue(value, config);
        widest = std::max(widest, measureText(formatY(metric, value)));
    }
    // Rounded up to whole pixels after padding, then limited: a widest text of 31.2 reserves 38,
    // and one very long label cannot take more than 120.
    return std::clamp(std::ceil(widest + yLabelPadding), 16.0, 120.0);
}

// Each step feeds the next: the item count and label width give the stride, the stride decides on
// the slant, and the slant sets the height. The order cannot be changed.
ChartBottomAxisLayout ChartAxisLabelAdapter::bottomAxisLayout(std::optional<double> chartWidth,
                                                              const ChartAxisConfig &config,
                                                              std::span<const double> slotValues,
                                                              XAxisType axisType)
{
    ChartBottomAxisLayout layout;
    layout.itemCount = discreteBottomItemCount(config, slotValues, axisType);
    const double width = approxBottomLabelWidth(
        axisType, config.categoryLabels, rangeWithinOneYear(config, slotValues));
    layout.maxCount = bottomLabelMaxCount(chartWidth, width);
    layout.stride = bottomLabelStride(layout.itemCount, layout.maxCount);
    // Short labels are thinned but stay level. Dates within one year are estimated at exactly 60
    // and so stay level, while dates across years, at 92, can slant; category labels need more
    // than 8 characters.
    layout.slanted = useSlantedBottomLabels(axisType, layout.stride) && width > 60;
    layout.reservedSize = bottomReservedSize(layout.slanted);
    return layout;
}

double ChartAxisLabelAdapter::bottomReservedSize(bool slanted)
{
    return slanted ? 64 : 34;
}

bool ChartAxisLabelAdapter::useSlantedBottomLabels(XAxisType axisType, int stride)
{
    if (stride <= 1)
        return false;
    return axisType != XAxisType::Week && axisType != XAxisType::Month
           && axisType != XAxisType::Record;
}

// Slots take precedence over the axis type. The result 0 means that the axis places its labels by
// value and has no items to count.
int ChartAxisLabelAdapter::discreteBottomItemCount(const ChartAxisConfig &config,
                                                   std::span<const double> slotValues,
                                                   XAxisType axisType)
{
    if (!slotValues.empty())
        return static_cast<int>(slotValues.size());
    if (axisType == XAxisType::Category)
        return static_cast<int>(config.categoryLabels.size());
    if (axisType == XAxisType::Record) {
        // Both ends are items, so 0 to 9 counts 10. The clamp below keeps an inverted range at 1
        // and a huge one within int.
        const double span = std::ceil(config.maxX - config.minX) + 1;
        return std::isfinite(span) ? static_cast<int>(std::clamp(span, 1.0, 1e9)) : 1;
    }
    return 0;
}

double ChartAxisLabelAdapter::approxBottomLabelWidth(XAxisType axisType,
                                                     const std::map<int, QString> &categoryLabels,
                                                     bool rangeWithinOneYear)
{
    switch (axisType) {
    case XAxisType::IntraDay:
    case XAxisType::Minute:
    case XAxisType::Hour:
        return 44;
    case XAxisType::Date:
        return rangeWithinOneYear ? 60 : 92;
    case XAxisType::Month:
    case XAxisType::Week:
        return 72;
    case XAxisType::Category: {
        if (categoryLabels.empty())
            return 48;
        qsizetype longest = 0;
        for (const auto &[index, label] : categoryLabels)
            longest = std::max(longest, label.size());
        // Estimates 7 pixels per UTF-16 unit of the longest label: 5 units give 35, while 11 would
        // give 77 and are capped at 72.
        return std::clamp(7.0 * static_cast<double>(longest), 24.0, 72.0);
    }
    case XAxisType::Record:
        return 20;
    }
    // Reached for a type that the switch does not name.
    return 44;
}

bool ChartAxisLabelAdapter::rangeWithinOneYear(const ChartAxisConfig &config,
                                               std::span<const double> slotValues)
{
    const double first = slotValues.empty() ? config.minX : slotValues.front();
    const double last = slotValues.empty() ? config.maxX : slotValues.back();
    // Values within 1e11 milliseconds, about three years, of the epoch are not taken for dates.
    // This keeps row indices and the default range 0 to 1 from passing as dates in one year.
    if (!std::isfinite(first) || !std::isfinite(last) || first == 0 || std::abs(first) < 1e11)
        return false;
    return localDateOfMillis(first).year() == localDateOfMillis(last).year();
}

// Gives the step between bottom labels, or none for an empty or NaN range. Index axes get whole
// steps of at least 1: a span of 30 with 8 labels gives 3.75, rounded up to 4.
std::optional<double> ChartAxisLabelAdapter::computeBottomInterval(
    std::span<const double> xTicks, XAxisType axisType, int maxCount, double minX, double maxX)
{
    const double span = maxX - minX;
    if (!(span > 0))
        return std::nullopt;
    if (axisType == XAxisType::Record || axisType == XAxisType::Category)
        return std::max(1.0, std::ceil(span / maxCount));
    // maxCount labels have one gap fewer between them: 8 labels over a span of 70 need steps of at
    // least 10. The max avoids dividing by zero for a single label.
    const double minimumStep = span / std::max(maxCount - 1, 1);
    if (xTicks.size() > 1) {
        // The mean distance of the ticks is used, as month ticks are not evenly spaced, and it is
        // raised to the minimum step where the ticks are too dense.
        const double average =
            (xTicks.back() - xTicks.front()) / static_cast<double>(xTicks.size() - 1);
        if (average > 0)
            return std::max(average, minimumStep);
    }
    return std::max(span / 5, minimumStep);
}

// Hides an end label less than 0.6 of an interval from the next grid tick. With interval 10, an
// axis starting at 5 loses its first label and one starting at 3 keeps it. Ends on the grid and
// values between the ends are not affected.
bool ChartAxisLabelAdapter::crowdsNeighbourTick(const ChartTitleMeta &meta, double value)
{
    if (!isPositiveFinite(meta.appliedInterval))
        return false;
    const auto distance = edgeDistance(meta, value);
    return distance && *distance > tickEpsilon * meta.appliedInterval
           && *distance < 0.6 * meta.appliedInterval;
}

// The same idea in pixels: with a range of 100 on 200 pixels, a distance of 10 is 20 pixels, less
// than 1.6 times an extent of 18, so the end label goes.
bool ChartAxisLabelAdapter::edgeLabelCrowdsPixels(const ChartTitleMeta &meta,
                                                  double value,
                                                  double extent)
{
    const double range = meta.max - meta.min;
    if (!isPositiveFinite(meta.appliedInterval) || !(range > 0))
        return false;
    const auto distance = edgeDistance(meta, value);
    if (!distance || *distance <= tickEpsilon * meta.appliedInterval)
        return false;
    return *distance / range * meta.axisPixels < 1.6 * extent;
}

// Hides an end that is no multiple of the interval, however far the next tick is: with interval 5
// an axis top of 12 is 2.4 steps and stays blank, 10 is shown.
bool ChartAxisLabelAdapter::offGridEdgeLabel(const ChartTitleMeta &meta, double value)
{
    if (!isAxisEnd(meta, value) || !isPositiveFinite(meta.appliedInterval))
        return false;
    const double steps = value / meta.appliedInterval;
    return std::abs(steps - std::round(steps)) > tickEpsilon;
}

bool ChartAxisLabelAdapter::thinnedForHeight(const ChartTitleMeta &meta, double value)
{
    const double range = meta.max - meta.min;
    if (!isPositiveFinite(meta.appliedInterval) || !(range > 0))
        return false;
    const double pixelsPerTick = meta.axisPixels * meta.appliedInterval / range;
    if (!isPositiveFinite(pixelsPerTick))
        return false;
    // The ends are judged first and more strictly than the inner ticks: at 20 pixels per tick they
    // lose their labels while the inner ones keep theirs.
    if (isAxisEnd(meta, value))
        return pixelsPerTick < 28.8;
    if (pixelsPerTick >= 18)
        return false;
    // At 7 pixels per tick every third label stays. Ticks are numbered from zero and not from the
    // axis start, so an inner zero keeps its label.
    const auto keepEvery = static_cast<long long>(std::ceil(18 / pixelsPerTick));
    const long long tick = std::llround(value / meta.appliedInterval);
    return tick % keepEvery != 0;
}

ChartAxisTitles ChartAxisLabelAdapter::buildTitles(const ChartAxisConfig &config,
                                                   const ChartTitlesInput &input)
{
    const ChartBottomAxisLayout layout =
        bottomAxisLayout(input.chartWidth, config, input.slotValues, input.xAxisType);
    const bool withinYear = rangeWithinOneYear(config, input.slotValues);
    // Must match the test in bottomLabelBuilder: the interval is a stride in items in one mode and
    // a distance in x values in the other.
    const bool byIndex = !input.slotValues.empty() || input.xAxisType == XAxisType::Record
                         || input.xAxisType == XAxisType::Category;

    ChartAxisTitles titles;
    titles.left = {.shown = input.showLeft,
                   .reservedSize =
                       measuredYAxisSize(input.primaryMetric, config, input.measureText),
                   .interval = yAxisLabelInterval(config.maxY, config.minY, input.primaryMetric),
                   .labelBuilder = yLabelBuilder(
                       input.primaryMetric, !input.showBottom, [](double value) { return value; })};
    // Stays empty without a secondary axis, which makes the right label builder answer blank
    // labels.
    std::function<double(double)> secondaryValue;
    if (config.hasSecondaryAxis)
        secondaryValue = [config](double value) { return toSecondaryValue(value, config); };
    titles.right = {
        .shown = input.showLeft && config.hasSecondaryAxis,
        .reservedSize = measuredYAxisSize(input.secondaryMetric, config, input.measureText, true),
        .labelBuilder =
            yLabelBuilder(input.secondaryMetric, !input.showBottom, std::move(secondaryValue))};
    // The layout measured above serves the reserved height, the interval and the labels alike, so
    // the stride of the ticks and the thinning by index agree.
    titles.bottom = {
        .shown = input.showBottom,
        .reservedSize = layout.reservedSize,
        .interval =
            byIndex ? std::optional<double>(layout.stride)
                    : computeBottomInterval(
                        config.xTicks, input.xAxisType, layout.maxCount, config.minX, config.maxX),
        .includeMin = false,
        .includeMax = false,
        .labelBuilder = bottomLabelBuilder(
            {.layout = layout,
             .slotValues = {input.slotValues.begin(), input.slotValues.end()},
             .categoryLabels = config.categoryLabels,
             .axisType = input.xAxisType,
             .textOptions = {.dateFormat = input.dateFormat, .omitYear = withinYear},
             .labelWidth =
                 approxBottomLabelWidth(input.xAxisType, config.categoryLabels, withinYear)})};
    return titles;
}

} // namespace tavrolo::chart_core
