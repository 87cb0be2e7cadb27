/*
 * Turns data rows into line spots and derives from those spots what can be filled between two
 * lines and in which colours. Gaps steer the second half: gapFreeRuns cuts a line at them, and
 * both the copying split and the test for drawable fills build on its runs. The directional
 * gradient instead compares the two lines by linear interpolation at the x of their spots and
 * places a hard colour change where the sign of the difference flips. All functions are free of
 * shared state and leave their inputs unchanged.
 */
#include "ui_kit/chart_core/chart_data_utils.h"

#include "ui_kit/chart_core/chart_row_values.h"
#include "ui_kit/chart_core/internal/chart_colors.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tavrolo::chart_core {

using widget_spec::Json;
using widget_spec::XAxisType;

namespace {

// Guards two divisors: the x width of a segment in yAt and the change of the difference between
// two sample positions.
constexpr double crossingEpsilon = 1e-9;

QHash<QString, int> indexByCategory(const std::map<int, QString> &labels)
{
    QHash<QString, int> indices;
    indices.reserve(static_cast<qsizetype>(labels.size()));
    for (const auto &[index, label] : labels)
        indices.insert(label, index); // map order: the last duplicate label wins
    return indices;
}

// The text form of the raw value must equal a label exactly to be found; a null value skips the
// lookup and takes the row index, as an unlisted one does.
double categoryX(const metric_query::Value &raw, int rowIndex, const QHash<QString, int> &indices)
{
    if (raw.isNull())
        return rowIndex;
    return indices.value(metric_query::textForm(raw), rowIndex);
}

struct XExtent
{
    double min = 0;
    double max = 0;
};

std::optional<XExtent> extentOf(std::span<const ChartSpot> spots)
{
    std::optional<XExtent> extent;
    for (const ChartSpot &spot : spots) {
        if (spot.isGap())
            continue;
        if (!extent)
            extent = XExtent{spot.x, spot.x};
        extent->min = std::min(extent->min, spot.x);
        extent->max = std::max(extent->max, spot.x);
    }
    return extent;
}

// Interpolates on the first segment that spans x: between (0, 10) and (4, 30), x = 1 gives 10 + 20
// * 1 / 4 = 15. Segments touching a gap or having almost no width are skipped, and the result is
// NaN when none is left, which callers must test for.
double yAt(std::span<const ChartSpot> spots, double x)
{
    for (std::size_t i = 1; i < spots.size(); ++i) {
        const ChartSpot &p = spots[i - 1];
        const ChartSpot &q = spots[i];
        if (p.isGap() || q.isGap())
            continue;
        const ChartSpot &left = p.x <= q.x ? p : q;
        const ChartSpot &right = p.x <= q.x ? q : p;
        if (left.x <= x && x <= right.x && right.x - left.x > crossingEpsilon)
            return left.y + (right.y - left.y) * (x - left.x) / (right.x - left.x);
    }
    return std::nan("");
}

// Every spot of either line inside the range becomes a position, so between two neighbouring
// positions neither line bends. Sorting has to come first, because unique drops only adjacent
// equals.
std::vector<double> samplePositions(std::span<const ChartSpot> a,
                                    std::span<const ChartSpot> b,
                                    double start,
                                    double end)
{
    std::vector<double> positions{start, end};
    for (const auto line : {a, b}) {
        for (const ChartSpot &spot : line) {
            if (!spot.isGap() && spot.x >= start && spot.x <= end)
                positions.push_back(spot.x);
        }
    }
    std::ranges::sort(positions);
    positions.erase(std::ranges::unique(positions).begin(), positions.end());
    return positions;
}

// The colour stops of the compared range, from the side at its start to the side at its end.
class GradientBuilder
{
public:
    GradientBuilder(ArgbColor above, ArgbColor below)
        : m_above(above)
        , m_below(below)
    {}

    // Colours and stops grow together, so both lists keep the same length and pair up by index.
    void add(ArgbColor color, double stop)
    {
        m_gradient.colors.push_back(color);
        m_gradient.stops.push_back(stop);
    }

    // Equal lines count as the below side, since the comparison is strict.
    [[nodiscard]] ArgbColor side(double difference) const
    {
        return difference > 0 ? m_above : m_below;
    }

    // Moves the gradient out, so this has to be the last call on the builder.
    ChartLinearGradient take() { return std::move(m_gradient); }

private:
    ArgbColor m_above;
    ArgbColor m_below;
    ChartLinearGradient m_gradient;
};

} // namespace

std::vector<ChartSpot> buildChartSpots(std::span<const Json> rows,
                                       const ChartXValueMapper &xValueMapper,
                                       const QString &valueKey,
                                       const ChartSpotOptions &options)
{
    const std::string key = valueKey.toStdString();
    const bool byCategory = options.axisType == XAxisType::Category && options.categoryLabels;
    const QHash<QString, int> categories =
        byCategory ? indexByCategory(*options.categoryLabels) : QHash<QString, int>{};
    const XAxisType coerceAs = options.axisType.value_or(XAxisType::Date);
    std::vector<ChartSpot> spots;
    spots.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json &row = rows[i];
        // A row that is not an object and a row without the key both end up at end(), so one test
        // covers them.
        const auto found = row.is_object() ? row.find(key) : row.end();
        const auto value = found == row.end() ? std::nullopt : extractChartNumericValue(*found);
        if (!value)
            continue;
        // The index counts skipped rows too: if row 1 has no value, row 2 is still passed to the
        // mapper as 2, and its category fallback is 2 as well.
        const int index = static_cast<int>(i);
        const metric_query::Value raw =
            xValueMapper ? xValueMapper(row, index) : metric_query::Value{};
        const double x =
            byCategory ? categoryX(raw, index, categories) : coerceChartX(raw, coerceAs);
        spots.push_back({x, *value});
    }
    return spots;
}

ArgbColor resolveChartPointColor(const Json &row,
                                 const widget_spec::TavroloVariable &series,
                                 ArgbColor baseColor)
{
    if (series.limits.empty())
        return baseColor;
    const auto value = extractChartYValue(row, series);
    if (!value)
        return baseColor;
    std::vector<widget_spec::GraphLimit> limits = series.limits;
    // Ascending order lets the loop simply overwrite the colour: a value of 25 passes MoreThan
    // limits of 10 and 20, and the colour of 20 remains. The stable sort keeps limits of equal
    // value in their given order, so the later one wins.
    std::ranges::stable_sort(limits, {}, &widget_spec::GraphLimit::value);
    ArgbColor color = baseColor;
    for (const auto &limit : limits) {
        const bool matches = limit.type == widget_spec::LimitType::MoreThan ? *value > limit.value
                                                                            : *value < limit.value;
        if (matches)
            color = limit.color;
    }
    return color;
}

bool isDateLikeChartAxis(XAxisType axisType)
{
    return axisType == XAxisType::Date || axisType == XAxisType::Week
           || axisType == XAxisType::Month;
}

// The views point into the caller's spots and must not outlive them.
std::vector<std::span<const ChartSpot>> gapFreeRuns(std::span<const ChartSpot> spots)
{
    std::vector<std::span<const ChartSpot>> runs;
    std::size_t start = 0;
    // Runs one step past the end, so the end closes the last run just as a gap would. With five
    // spots and a gap at index 2, the runs are 0 to 1 and 3 to 4; a second gap in a row finds i
    // equal to start and adds nothing.
    for (std::size_t i = 0; i <= spots.size(); ++i) {
        if (i < spots.size() && !spots[i].isGap())
            continue;
        if (i > start)
            runs.push_back(spots.subspan(start, i - start));
        start = i + 1;
    }
    return runs;
}

std::vector<std::vector<ChartSpot>> splitSpotsByGaps(std::span<const ChartSpot> spots)
{
    std::vector<std::vector<ChartSpot>> segments;
    for (const auto run : gapFreeRuns(spots))
        segments.emplace_back(run.begin(), run.end());
    return segments;
}

bool canDrawBetweenLines(std::span<const ChartSpot> a, std::span<const ChartSpot> b)
{
    return !a.empty() && !b.empty() && gapFreeRuns(a).size() == gapFreeRuns(b).size();
}

std::vector<ChartFillBetween> filterDrawableFills(std::span<const ChartFillBetween> fills,
                                                  std::span<const ChartLineSeries> lines)
{
    const auto valid = [&](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < lines.size();
    };
    std::vector<ChartFillBetween> drawable;
    for (const ChartFillBetween &fill : fills) {
        // The index checks must stay in front, as the lookups into lines rely on them.
        if (valid(fill.fromSeries) && valid(fill.toSeries)
            && canDrawBetweenLines(lines[static_cast<std::size_t>(fill.fromSeries)].spots,
                                   lines[static_cast<std::size_t>(fill.toSeries)].spots))
            drawable.push_back(fill);
    }
    return drawable;
}

std::optional<ChartLinearGradient> directionalFillGradient(ArgbColor colorA,
                                                           ArgbColor colorB,
                                                           std::span<const ChartSpot> a,
                                                           std::span<const ChartSpot> b)
{
    const auto extentA = extentOf(a);
    const auto extentB = extentOf(b);
    if (!extentA || !extentB)
        return std::nullopt;
    // The stops are fractions of the joint extent, while colour appears only in the shared range.
    // With A over 0 to 10 and B over 5 to 20, lo is 0, span 20, start 5 and end 10, giving stops
    // 0.25 and 0.5.
    const double lo = std::min(extentA->min, extentB->min);
    const double span = std::max(extentA->max, extentB->max) - lo;
    const double start = std::max(extentA->min, extentB->min);
    const double end = std::min(extentA->max, extentB->max);
    if (!(span > 0) || !(start < end))
        return std::nullopt;
    const std::vector<double> positions = samplePositions(a, b, start, end);
    const auto diff = [&](double x) { return yAt(a, x) - yAt(b, x); };
    const double first = diff(start);
    // The difference at the start is NaN when a line has no segment there, for instance beside a
    // gap; without it there is no first colour to choose.
    if (positions.size() < 2 || std::isnan(first))
        return std::nullopt;

    const ArgbColor clear = internal::colorWithOpacity(colorA, 0.0);
    GradientBuilder gradient(internal::colorWithOpacity(colorA, 0.3),
                             internal::colorWithOpacity(colorB, 0.3));
    const double startStop = (start - lo) / span;
    const double endStop = (end - lo) / span;
    // Two clear stops hold the lead-in transparent; the first colour then repeats startStop, which
    // makes a hard edge instead of a fade.
    if (startStop > 0) {
        gradient.add(clear, 0.0);
        gradient.add(clear, startStop);
    }
    ArgbColor current = gradient.side(first);
    gradient.add(current, startStop);
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const double x1 = positions[i - 1];
        const double x2 = positions[i];
        const double d1 = diff(x1);
        const double d2 = diff(x2);
        // Intervals without a value at either end, without a change of side or with a nearly
        // constant difference add no stop.
        if (std::isnan(d1) || std::isnan(d2) || (d1 > 0) == (d2 > 0)
            || std::abs(d2 - d1) <= crossingEpsilon)
            continue;
        // The difference is linear here, so its zero follows by proportion: from 2 at x = 10 to -1
        // at x = 13 the fraction is 2/3 and the crossing 12. With lo = 0 and span = 20 the stop is
        // 0.6.
        const double fraction = std::clamp(-d1 / (d2 - d1), 0.0, 1.0);
        const double crossing = x1 + (x2 - x1) * fraction;
        const double stop = std::clamp((crossing - lo) / span, startStop, endStop);
        gradient.add(gradient.side(d1), stop);
        current = gradient.side(d2);
        gradient.add(current, stop);
    }
    gradient.add(current, endStop);
    if (endStop < 1) {
        gradient.add(clear, endStop);
        gradient.add(clear, 1.0);
    }
    return gradient.take();
}

} // namespace tavrolo::chart_core
