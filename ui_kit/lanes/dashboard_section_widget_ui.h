#pragma once

#include "ui_kit/lanes/dashed_edges.h"
#include "ui_kit/lanes/lane_deletion.h"
#include "ui_kit/lanes/lane_view_inputs.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace tavrolo::lanes {

/// Gives the view's place for a slot of a section (its card inside, sized); `position` counts the
/// section's slotList from 0.
using SlotPlaceProvider = std::function<QWidget *(
    const DashboardSectionWidget &shown, int laneIndex, int sectionIndex, int position)>;

/// The creator and add buttons of a section in edit mode.
[[nodiscard]] QWidget *makeSectionAddButtons(int laneIndex,
                                             int sectionIndex,
                                             const LaneBuildContext &context,
                                             QWidget *parent);

/// Deletes a lane or a section by its plan: asks first when the plan says so, then forgets the
/// placeholder (through `forget`) or removes the widgets through the owner's callbacks.
/// Everything is copied: the lane or section may be rebuilt while the dialog is open.
void startDeletion(QWidget *context,
                   LaneDeletion plan,
                   std::shared_ptr<const LaneDashboardCallbacks> callbacks,
                   std::function<void(const LaneDashboardCallbacks &)> forget);

/// The dotted edges of edit mode over the area, in the outline colour at 30 %.
void paintEditEdges(QWidget &widget, const QRect &area, DashedEdges edges);

/// A centred text in the small body style.
[[nodiscard]] QLabel *makeSmallBodyText(const QString &text, QWidget *parent);

/// The destructive delete icon of a lane or a section.
[[nodiscard]] QWidget *
makeDeleteIcon(const QString &tooltip, std::function<void()> onPressed, QWidget *parent);

/// One section of a lane: in edit mode its top bar (side by side) or delete icon (stacked), then
/// its cards in rows (half cards paired at consecutive orders, wide views widened on narrow lanes
/// outside edit mode) or "No widgets in this section", then the add buttons in edit mode; dotted
/// top and bottom edges in edit mode.
class DashboardSectionWidgetUI final : public QWidget
{
    Q_OBJECT

public:
    DashboardSectionWidgetUI(const DashboardSection &section,
                             const LaneBuildContext &context,
                             const SlotPlaceProvider &places,
                             QWidget *parent = nullptr);

    /// Deletes the section as its delete icon does: at once when empty, else after asking.
    void requestDelete();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DashboardSection m_section;
    LaneBuildContext m_context;
};

} // namespace tavrolo::lanes
