#pragma once

#include "core/widget_spec/argb_color.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

namespace tavrolo::charts {

/// A small value label pinned inside a chart area: white bold text on a rounded box.
struct ChartBoxLabel
{
    QString text{};
    /// The box's top-left corner in the overlay.
    QPointF topLeft{};
    widget_spec::ArgbColor fill{};

    bool operator==(const ChartBoxLabel &) const = default;
};

/// Labels drawn over a chart at positions its owner laid out; laid over the chart at its full
/// size, it lets every pointer event through.
class ChartBoxLabelOverlay final : public QWidget
{
    Q_OBJECT

public:
    static constexpr double fontPointSize = 9.0;
    static constexpr double paddingX = 4.0;
    static constexpr double paddingY = 2.0;
    static constexpr double cornerRadius = 4.0;

    explicit ChartBoxLabelOverlay(QWidget *parent = nullptr);

    void setLabels(std::vector<ChartBoxLabel> labels);

    [[nodiscard]] const std::vector<ChartBoxLabel> &labels() const { return m_labels; }

    /// The box a label takes, its text and padding.
    [[nodiscard]] static QRectF boxOf(const ChartBoxLabel &label);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<ChartBoxLabel> m_labels;
};

} // namespace tavrolo::charts
