#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace tavrolo::kit {

/// Where the range slider draws: a track inset by the thumb radius, labels above the thumbs.
struct RangeSliderGeometry
{
    static constexpr double thumbRadius = 10.0;
    static constexpr int labelHeight = 22;
    static constexpr int trackHeight = 4;
    static constexpr int height = labelHeight + 2 * static_cast<int>(thumbRadius) + 4;

    double width = 0.0;

    /// The x of a value in [0, 1], clamped.
    [[nodiscard]] double xOf(double value) const;
    /// The value under an x, clamped to [0, 1].
    [[nodiscard]] double valueAt(double x) const;
};

enum class RangeThumb { start, end };

/// The thumb a press at `x` takes: the nearer one; of two on the same spot, the one that can
/// still move the way the press lies (the end thumb to the right, the start thumb to the left).
[[nodiscard]] RangeThumb
thumbAt(const RangeSliderGeometry &geometry, double x, std::pair<double, double> values);

/// The values after a thumb is dragged to `value`: a thumb never passes the other.
[[nodiscard]] std::pair<double, double>
movedRange(std::pair<double, double> values, RangeThumb thumb, double value);

/// A two-thumb slider from 0 to 1 with a value label over each thumb. It shows the owner's
/// values and reports every drag step; the owner sets the values again.
class RangeSlider final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        std::pair<double, double> values{0.0, 1.0};
        std::function<void(double start, double end)> onChanged{};
        /// The text over a thumb for its value; none draws no labels.
        std::function<QString(double value)> label{};
    };

    explicit RangeSlider(Options options, QWidget *parent = nullptr);

    [[nodiscard]] std::pair<double, double> values() const { return m_values; }

    void setValues(std::pair<double, double> values);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void dragTo(double x);

    Options m_options;
    std::pair<double, double> m_values;
    std::optional<RangeThumb> m_dragged;
};

} // namespace tavrolo::kit
