/*
 * Declares a legend row that holds its own item and callbacks and leaves the decision about
 * emphasis to its owner.
 */
#pragma once

#include "ui_kit/clock_graph/clock_graph_legend_item.h"

#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace tavrolo::clock_graph::internal {

/// One legend entry: arc swatch, series name and average time; tinted while emphasised.
class ClockLegendEntry final : public QWidget
{
    Q_OBJECT

public:
    // What the entry tells its owner, called directly from its event handlers. Each one may be
    // left empty and is then skipped.
    struct Callbacks
    {
        std::function<void()> entered;
        std::function<void()> left;
        std::function<void()> tapped;
    };

    ClockLegendEntry(ClockGraphLegendItem item, Callbacks callbacks, QWidget *parent = nullptr);

    [[nodiscard]] const ClockGraphLegendItem &item() const { return m_item; }

    void setEmphasised(bool emphasised);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] QFont nameFont() const;
    [[nodiscard]] QFont timeFont() const;

    ClockGraphLegendItem m_item;
    Callbacks m_callbacks;
    // The state asked for last; m_tint follows it over time.
    bool m_emphasised = false;
    // Strength of the background as now painted: 0 draws none, 1 is the full tint.
    double m_tint = 0.0;
    QVariantAnimation m_tintAnimation;
};

} // namespace tavrolo::clock_graph::internal
