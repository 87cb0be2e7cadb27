#pragma once

#include "common/date_time.h"
#include "ui_kit/chart_core/chart_canvas_types.h"

#include <QObject>

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::chart_core {

/// The hover state of one chart: its x positions, the hovered x, the spot of each series that
/// shows the hover indicator, and whether the hover came clamped from another chart. Every
/// operation that changes the state emits changed() once at its end.
class ChartHoverController final : public QObject
{
    Q_OBJECT

public:
    /// The x values are taken as given (not sorted).
    explicit ChartHoverController(std::vector<double> xValues = {}, QObject *parent = nullptr);

    [[nodiscard]] const std::vector<double> &xValues() const { return m_xValues; }

    [[nodiscard]] std::optional<double> hoveredX() const { return m_hoveredX; }

    /// Series index to the index of the spot that shows the indicator.
    [[nodiscard]] const std::map<int, int> &indicatorIndices() const { return m_indicators; }

    [[nodiscard]] bool clamped() const { return m_clamped; }

    /// Keeps a sorted copy; does not notify.
    void updateXValues(std::vector<double> xValues);

    /// The index of the x value nearest to x (the earlier one on a tie); absent without values.
    [[nodiscard]] std::optional<int> nearestSpotIndex(double x) const;
    [[nodiscard]] std::optional<double> nearestXValue(double x) const;

    /// Hovers x, with the indicator of series 0 at the nearest index.
    void showAtX(double x);
    /// As showAtX, for a position clamped into this chart's range from another chart.
    void showAtXClamped(bool clamped, double x);
    /// Hovers the date-time's epoch milliseconds.
    void showAtDomainValue(const common::DateTime &dateTime);

    /// For each series with a spot at the hovered x snapped to the nearest x value (within a
    /// relative tolerance of 1e-6), the index of that spot. Spots with a finite x must be in
    /// ascending x order.
    [[nodiscard]] std::map<int, int>
    resolveIndicatorsForBars(const std::vector<ChartLineSeries> &series) const;
    void updateIndicatorsForBars(const std::vector<ChartLineSeries> &series);

    /// Clears the hover; notifies only when something was hovered.
    void hide();

signals:
    void changed();

private:
    std::vector<double> m_xValues;
    std::optional<double> m_hoveredX;
    std::map<int, int> m_indicators;
    bool m_clamped = false;
};

} // namespace tavrolo::chart_core
