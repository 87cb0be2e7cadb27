/*
 * Keeps one chart's hover in two steps: a show call stores the raw x and points series 0 at the
 * nearest x value, then updateIndicatorsForBars replaces that entry with one spot for each series
 * that has a spot there. Both steps snap through nearestSpotIndex, a binary search that needs
 * m_xValues in ascending order. updateXValues sorts for it, while the constructor leaves the order
 * to its caller.
 */
#include "ui_kit/chart_core/chart_hover_controller.h"

#include "ui_kit/chart_core/chart_row_values.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::chart_core {

namespace {

// The first spot at or after from with a finite x, or end.
std::size_t firstFiniteFrom(const std::vector<ChartSpot> &spots, std::size_t from, std::size_t end)
{
    while (from < end && std::isnan(spots[from].x))
        ++from;
    return from;
}

// The first spot with a finite x not below x, skipping gaps; spots.size() when there is none.
std::size_t lowerBoundOfX(const std::vector<ChartSpot> &spots, double x)
{
    std::size_t low = 0;
    std::size_t high = spots.size();
    // Finite spots before low are below x; finite spots from high on are not.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        // A gap has no x to compare, so the next finite spot stands in for the middle. When there
        // is none before high, the search goes on in the lower half.
        const std::size_t probe = firstFiniteFrom(spots, middle, high);
        if (probe < high && spots[probe].x < x)
            low = probe + 1;
        else
            high = middle;
    }
    return firstFiniteFrom(spots, low, spots.size());
}

// The spot nearest to x (the first on a tie) and its distance.
std::optional<std::pair<int, double>> nearestSpot(const std::vector<ChartSpot> &spots, double x)
{
    const std::size_t after = lowerBoundOfX(spots, x);
    std::optional<std::pair<int, double>> best;
    std::size_t before = after;
    while (before > 0 && std::isnan(spots[before - 1].x))
        --before;
    if (before > 0) {
        const double value = spots[before - 1].x;
        // Searching again for the value lands on the first of several spots sharing that x, where
        // before - 1 would be the last of them.
        best = std::pair{static_cast<int>(lowerBoundOfX(spots, value)), std::abs(x - value)};
    }
    if (after < spots.size()) {
        const double distance = std::abs(spots[after].x - x);
        if (!best || distance < best->second)
            best = std::pair{static_cast<int>(after), distance};
    }
    return best;
}

} // namespace

ChartHoverController::ChartHoverController(std::vector<double> xValues, QObject *parent)
    : QObject(parent)
    , m_xValues(std::move(xValues))
{}

// Indicators already held are not recomputed here; they keep their old indexes until the next
// show, update or hide.
void ChartHoverController::updateXValues(std::vector<double> xValues)
{
    std::sort(xValues.begin(), xValues.end());
    m_xValues = std::move(xValues);
}

std::optional<int> ChartHoverController::nearestSpotIndex(double x) const
{
    if (m_xValues.empty())
        return std::nullopt;
    // The search range leaves out the last value, so found can be dereferenced even when x lies
    // beyond them all. With 10, 20, 30 and x = 99 it finds 30, whose distance of 69 beats the 79
    // to 20, giving index 2.
    const auto last = m_xValues.end() - 1;
    const auto found = std::lower_bound(m_xValues.begin(), last, x);
    const auto index = static_cast<int>(found - m_xValues.begin());
    if (index == 0)
        return 0;
    // Ties snap to the earlier x.
    const double before = std::abs(x - *(found - 1));
    const double at = std::abs(*found - x);
    return before <= at ? index - 1 : index;
}

std::optional<double> ChartHoverController::nearestXValue(double x) const
{
    const std::optional<int> index = nearestSpotIndex(x);
    return index ? std::optional(m_xValues[static_cast<std::size_t>(*index)]) : std::nullopt;
}

void ChartHoverController::showAtX(double x)
{
    showAtXClamped(false, x);
}

void ChartHoverController::showAtXClamped(bool clamped, double x)
{
    // The x is stored as given, not snapped, so a later resolve can snap it against x values
    // updated since.
    m_hoveredX = x;
    m_clamped = clamped;
    m_indicators.clear();
    if (const std::optional<int> index = nearestSpotIndex(x))
        m_indicators.emplace(0, *index);
    emit changed();
}

void ChartHoverController::showAtDomainValue(const common::DateTime &dateTime)
{
    showAtX(coerceChartX(dateTime, widget_spec::XAxisType::Date));
}

std::map<int, int>
ChartHoverController::resolveIndicatorsForBars(const std::vector<ChartLineSeries> &series) const
{
    if (!m_hoveredX)
        return {};
    const std::optional<int> index = nearestSpotIndex(*m_hoveredX);
    if (!index)
        return {};
    const auto at = static_cast<std::size_t>(*index);
    const double reference = at < m_xValues.size() ? m_xValues[at] : *m_hoveredX;
    // The added constant keeps the tolerance above zero for a reference of 0; at 1,000,000 the
    // relative part allows a distance of about 1.
    const double tolerance = std::abs(reference) * 1e-6 + 1e-6;
    std::map<int, int> indicators;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const auto nearest = nearestSpot(series[i].spots, reference);
        if (nearest && nearest->second <= tolerance)
            indicators.emplace(static_cast<int>(i), nearest->first);
    }
    return indicators;
}

void ChartHoverController::updateIndicatorsForBars(const std::vector<ChartLineSeries> &series)
{
    m_indicators = m_hoveredX ? resolveIndicatorsForBars(series) : std::map<int, int>{};
    emit changed();
}

void ChartHoverController::hide()
{
    if (!m_hoveredX && m_indicators.empty())
        return;
    m_hoveredX.reset();
    m_indicators.clear();
    m_clamped = false;
    emit changed();
}

} // namespace tavrolo::chart_core
