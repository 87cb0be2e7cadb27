#pragma once

#include "ui_kit/clock_graph/clock_graph_configuration.h"
#include "ui_kit/clock_graph/clock_graph_data.h"
#include "ui_kit/clock_graph/clock_graph_layout.h"
#include "ui_kit/clock_graph/clock_graph_legend_item.h"

#include <QVariantAnimation>
#include <QWidget>

#include <optional>
#include <vector>

class QScrollArea;

namespace tavrolo::clock_graph {

namespace internal {
class ClockLegendEntry;
}

/// Times of day of one or more series on a circular dial, or on a strip centred on midnight
/// when the configuration asks for it and density curves exist, with a legend of the series and
/// their average times. Fades in once; shows the time under the pointer in a pill; a legend
/// entry emphasises its series while hovered, or until tapped again once tapped.
class ClockGraphWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit ClockGraphWidget(QWidget *parent = nullptr);

    void setConfiguration(const ClockGraphConfiguration &configuration);
    void setData(std::vector<ClockGraphItem> data);
    /// The caller's legend list; read as given, never changed.
    void setLegendItems(std::vector<ClockGraphLegendItem> items);

    [[nodiscard]] const ClockGraphFrame &frame() const { return m_frame; }

    [[nodiscard]] const LegendEmphasis &emphasis() const { return m_emphasis; }

    [[nodiscard]] std::optional<common::DateTime> hoverTime() const { return m_hoverTime; }

    /// The pill's text while the pointer hovers the drawing.
    [[nodiscard]] std::optional<QString> hoverPillText() const;

    /// The data with the average markers when the configuration shows averages.
    [[nodiscard]] std::vector<ClockGraphItem> effectiveDataWithAverages() const;

    [[nodiscard]] bool drawsStrip() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void rebuildLegend();
    void relayout();
    void refreshEntries();
    void applyEmphasis(const LegendEmphasis &emphasis);
    void clearPointerHover();
    void hoverDrawing(QPointF pointer);
    void paintPill(QPainter &painter) const;

    ClockGraphConfiguration m_configuration;
    std::vector<ClockGraphItem> m_data;
    std::vector<ClockGraphLegendItem> m_legendItems;
    ClockGraphFrame m_frame;
    LegendEmphasis m_emphasis;
    std::optional<QPointF> m_hoverPosition;
    std::optional<common::DateTime> m_hoverTime;
    std::optional<double> m_hoverAngle;
    double m_animationValue = 0.0;
    QVariantAnimation m_entrance;
    QScrollArea *m_legendScroll;
    QWidget *m_legendPanel;
    std::vector<internal::ClockLegendEntry *> m_entries;
};

} // namespace tavrolo::clock_graph
