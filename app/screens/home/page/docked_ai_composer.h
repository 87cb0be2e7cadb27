#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/kit/icons.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <vector>

namespace tavrolo::kit {
class SnapshotTransition;
struct SnapshotTiming;
} // namespace tavrolo::kit

namespace tavrolo::home {

/// Reports its child's laid-out size one loop turn after it changed, never during layout;
/// an unchanged size reports nothing.
class MeasureChildSize final : public QWidget
{
    Q_OBJECT

public:
    MeasureChildSize(QWidget *child,
                     std::function<void(QSizeF)> onChange,
                     QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_child;
    std::function<void(QSizeF)> m_onChange;
    QSize m_recorded;
};

/// The icon of a widget's view in the attachment list; progress bar and performance share one,
/// so do the two calendars, and the template and Markdown.
[[nodiscard]] kit::Icon attachmentIconFor(widget_spec::WidgetView view);

struct DockedAiComposerInputs
{
    /// The creator chat (or its empty place), made under the given parent.
    std::function<QWidget *(QWidget *parent)> creator{};
    /// The dashboard's widgets, read when the attach menu opens.
    std::function<std::vector<widget_spec::TavroloWidgetSpecV2>()> widgets{};
    std::function<void(const widget_spec::TavroloWidgetSpecV2 &)> attach{};
    /// "Open side panel".
    std::function<void()> toggleSidePanel{};
    /// Called with the new state when the pill or the hide button is pressed.
    std::function<void(bool collapsed)> setCollapsed{};
    /// Each measured height of the variant shown, with the gap below it: the band of the page
    /// it covers.
    std::function<void(double height)> onHeight{};
};

/// The AI composer docked over the bottom of the desktop dashboard: the pill in the AI accent
/// with the assistant's name while collapsed, else the creator at most 640 wide with the
/// attach, "Open side panel" and hide buttons over its top-right corner. The two replace each
/// other through pictures of both that fade and scale from their bottom centres.
class DockedAiComposer final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxWidth = 640;

    DockedAiComposer(DockedAiComposerInputs inputs, bool collapsed, QWidget *parent = nullptr);
    ~DockedAiComposer() override;

    void setCollapsed(bool collapsed);

    [[nodiscard]] bool isCollapsed() const { return m_collapsed; }

    /// The pill or the expanded composer, whichever is shown.
    [[nodiscard]] QWidget *current() const;

    /// Where it stands in an area of the given size, bottom-centred.
    [[nodiscard]] QRect placement(QSize area) const;

    /// Opens the attachment list; nothing opens for a dashboard without widgets.
    void openAttachMenu();

    /// The swap of pill and expanded composer: 420 ms in, 520 ms out.
    [[nodiscard]] static kit::SnapshotTiming swapTiming();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] QWidget *buildPill();
    [[nodiscard]] QWidget *buildExpanded();
    void showVariant(bool collapsed);
    /// Where a variant stands in an area of the given size, bottom-centred.
    [[nodiscard]] static QRect boxOf(const QWidget *variant, bool collapsed, QSize area);
    [[nodiscard]] QSize area() const;
    void placeInParent();
    void placeVariants();

    DockedAiComposerInputs m_inputs;
    QPointer<QWidget> m_shown;
    /// The variant being swapped out, pictured over the area until the swap ends.
    QPointer<QWidget> m_outgoing;
    bool m_outgoingCollapsed = false;
    QPointer<kit::SnapshotTransition> m_transition;
    bool m_collapsed;
    QWidget *m_attachButton = nullptr;
};

} // namespace tavrolo::home
