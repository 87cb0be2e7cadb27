#pragma once

#include "ui_kit/lanes/dashboard_section_widget_ui.h"

#include <QWidget>

namespace tavrolo::lanes {

/// One lane: in edit mode a "Delete lane" header (side by side only), "Empty lane" when it has no
/// sections, its sections top to bottom, an "Add Section" button, and dotted left and right
/// edges.
class DashboardLaneWidget final : public QWidget
{
    Q_OBJECT

public:
    DashboardLaneWidget(const DashboardLaneRenderable &lane,
                        const LaneBuildContext &context,
                        const SlotPlaceProvider &places,
                        QWidget *parent = nullptr);

    [[nodiscard]] int laneIndex() const { return m_lane.laneIndex; }

    /// Deletes the lane as its delete icon does: at once without sections, else after asking.
    void requestDelete();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    DashboardLaneRenderable m_lane;
    LaneBuildContext m_context;
    QWidget *m_column;
    QWidget *m_addSection = nullptr;
};

} // namespace tavrolo::lanes
