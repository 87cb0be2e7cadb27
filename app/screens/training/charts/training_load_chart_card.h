#pragma once

#include "screens/training/charts/training_load_chart_model.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace tavrolo::training_charts {

class ChipLegend;

struct TrainingLoadChartCardInputs
{
    QString title;
    /// Oldest first; never sorted.
    std::vector<TrainingLoadChartPoint> points{};
    QString loadLabel;
    QString shortTermLabel;
    QString longTermLabel;
    /// Of the plot area; the title, date row and legend come in addition.
    double height = 120.0;
    /// No legend and smaller padding.
    bool compact = false;
    /// Inside another card: no frame of its own.
    bool embedded = false;
    std::optional<QColor> loadColor{};
    std::optional<QColor> shortTermColor{};
    std::optional<QColor> longTermColor{};
};

/// Daily training load as bars with a short- and a long-term trend line, a few dates under the
/// plot and a legend; the pointer over the plot marks the nearest day and shows its values.
class TrainingLoadChartCard final : public QWidget
{
    Q_OBJECT

public:
    explicit TrainingLoadChartCard(TrainingLoadChartCardInputs inputs, QWidget *parent = nullptr);

    /// New days repaint; the hovered index stays and is ignored while out of range.
    void setPoints(std::vector<TrainingLoadChartPoint> points);

    [[nodiscard]] std::optional<int> hoverIndex() const { return m_hoverIndex; }

    /// Hovers the day under a pointer x of the plot area, as the pointer does.
    void hoverAt(double plotX);
    void clearHover();

    /// The plot area in the card; empty while the card shows only its message.
    [[nodiscard]] QRectF plotArea() const;
    /// The hover card's box in the card, while it shows.
    [[nodiscard]] std::optional<QRectF> tooltipRect() const;
    /// The days the date row names.
    [[nodiscard]] std::vector<int> dateLabelIndices() const;

    /// Whether only the "No training load data" message shows.
    [[nodiscard]] bool showsMessage() const { return m_inputs.points.size() < 2; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Layout;
    [[nodiscard]] Layout layout() const;
    void rebuildLegend();
    void paintFrame(QPainter &painter) const;
    void paintDates(QPainter &painter, const QRectF &row) const;
    void paintTooltip(QPainter &painter, const QRectF &box, int index) const;

    TrainingLoadChartCardInputs m_inputs;
    std::optional<int> m_hoverIndex;
    ChipLegend *m_legend = nullptr;
};

} // namespace tavrolo::training_charts
