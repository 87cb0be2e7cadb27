#pragma once

#include <optional>

namespace tavrolo::training_charts {

/// The time range of one multi-value graph: the data's bounds and an optional zoomed view
/// inside them (epoch milliseconds). Either both visible edges are set, with
/// dataMinX <= visibleMinX < visibleMaxX <= dataMaxX, or neither is.
class MultiValueGraphXRange final
{
public:
    MultiValueGraphXRange(double dataMinX, double dataMaxX);

    [[nodiscard]] double dataMinX() const { return m_dataMinX; }

    [[nodiscard]] double dataMaxX() const { return m_dataMaxX; }

    [[nodiscard]] std::optional<double> visibleMinX() const { return m_visibleMinX; }

    [[nodiscard]] std::optional<double> visibleMaxX() const { return m_visibleMaxX; }

    [[nodiscard]] bool isZoomed() const { return m_visibleMinX && m_visibleMaxX; }

    /// The edges the charts show: the zoomed view, else the data bounds.
    [[nodiscard]] double shownMinX() const { return m_visibleMinX.value_or(m_dataMinX); }

    [[nodiscard]] double shownMaxX() const { return m_visibleMaxX.value_or(m_dataMaxX); }

    /// The data span over the shown span, from 1 to 10.
    [[nodiscard]] double zoomLevel() const;

    /// New data bounds; a zoomed view is cut to them and dropped when nothing of it is left.
    void updateDataBounds(double minX, double maxX);
    /// Narrows the shown span by 1.5 around its centre, kept inside the data.
    void zoomIn();
    /// Widens the view by 1.5 around its centre; back to full view once it would show (almost)
    /// all data.
    void zoomOut();
    void reset();

    bool operator==(const MultiValueGraphXRange &) const = default;

private:
    double m_dataMinX = 0.0;
    double m_dataMaxX = 0.0;
    std::optional<double> m_visibleMinX;
    std::optional<double> m_visibleMaxX;
};

} // namespace tavrolo::training_charts
