/*
 * Moves a zoomed view around inside a graph's data bounds. zoomIn and zoomOut work out a new pair
 * of edges about the current centre, while updateDataBounds replaces the bounds and cuts an
 * existing view to them. Each of these either writes both visible edges or clears both through
 * reset, so a half-set view never arises here.
 */
#include "screens/training/charts/multi_value_graph_x_range.h"

#include <algorithm>

namespace tavrolo::training_charts {

namespace {

constexpr double zoomStep = 1.5;
constexpr double maxZoomLevel = 10.0;
constexpr double minSpanShare = 0.05;
// A view covering this share of the data or more snaps back to full view.
constexpr double fullViewShare = 0.99;

} // namespace

MultiValueGraphXRange::MultiValueGraphXRange(double dataMinX, double dataMaxX)
    : m_dataMinX(dataMinX)
    , m_dataMaxX(dataMaxX)
{}

double MultiValueGraphXRange::zoomLevel() const
{
    const double span = m_dataMaxX - m_dataMinX;
    // Written as a negated test so that NaN bounds also end here, along with empty and reversed
    // ones.
    if (!(span > 0)) {
        return 1.0;
    }
    const double visibleSpan = shownMaxX() - shownMinX();
    if (!(visibleSpan > 0)) {
        return 1.0;
    }
    return std::clamp(span / visibleSpan, 1.0, maxZoomLevel);
}

void MultiValueGraphXRange::updateDataBounds(double minX, double maxX)
{
    m_dataMinX = minX;
    m_dataMaxX = maxX;
    if (!isZoomed()) {
        return;
    }
    // Bounds that arrive reversed clamp nothing sensibly: drop the view.
    if (!(minX <= maxX)) {
        reset();
        return;
    }
    // A view wholly outside the new bounds collapses onto one edge: 20 to 40 cut to 50 to 100
    // becomes 50 to 50, which the next test turns into a reset.
    m_visibleMinX = std::clamp(*m_visibleMinX, minX, maxX);
    m_visibleMaxX = std::clamp(*m_visibleMaxX, minX, maxX);
    if (*m_visibleMinX >= *m_visibleMaxX) {
        reset();
    }
}

void MultiValueGraphXRange::zoomIn()
{
    const double lo = shownMinX();
    const double hi = shownMaxX();
    const double span = hi - lo;
    if (!(span > 0)) {
        return;
    }
    const double newSpan = std::clamp(span / zoomStep, minSpanShare * span, span);
    const double centre = (lo + hi) / 2;
    // With data and view both 0 to 900, the new span is 600 about 450, giving 150 to 750.
    double newMin = centre - newSpan / 2;
    double newMax = 0.0;
    if (newMin >= m_dataMinX) {
        newMax = centre + newSpan / 2;
    } else {
        newMin = m_dataMinX;
        newMax = std::clamp(m_dataMinX + newSpan, m_dataMinX, m_dataMaxX);
    }
    if (newMax > m_dataMaxX) {
        newMax = m_dataMaxX;
        newMin = std::clamp(m_dataMaxX - newSpan, m_dataMinX, m_dataMaxX);
    }
    m_visibleMinX = newMin;
    m_visibleMaxX = newMax;
}

void MultiValueGraphXRange::zoomOut()
{
    if (!isZoomed()) {
        return;
    }
    const double span = *m_visibleMaxX - *m_visibleMinX;
    const double dataSpan = m_dataMaxX - m_dataMinX;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires.
    const double newSpan = std::clamp(zoomStep * span, span, std::max(span, dataSpan));
    const double centre = (*m_visibleMinX + *m_visibleMaxX) / 2;
    const double half = newSpan / 2;
    if (centre - half <= m_dataMinX && centre + half >= m_dataMaxX) {
        reset();
        return;
    }
    // Each edge is cut on its own, so a view at the side grows by less than 1.5: in data 0 to 900,
    // 0 to 300 becomes -75 to 375 and then 0 to 375.
    const double newMin = std::clamp(centre - half, m_dataMinX, m_dataMaxX);
    const double newMax = std::clamp(centre + half, m_dataMinX, m_dataMaxX);
    if (newMax - newMin < fullViewShare * dataSpan) {
        m_visibleMinX = newMin;
        m_visibleMaxX = newMax;
    } else {
        reset();
    }
}

void MultiValueGraphXRange::reset()
{
    m_visibleMinX.reset();
    m_visibleMaxX.reset();
}

} // namespace tavrolo::training_charts
