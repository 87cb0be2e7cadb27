#pragma once

#include "features/planning/state/calendar_state.h"
#include "screens/planning/ui/planning_calendar_rules.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QGraphicsOpacityEffect;
class QHBoxLayout;
class QVariantAnimation;
class QVBoxLayout;

namespace tavrolo::kit {
class CrossFadeSwitcher;
}

namespace tavrolo::planning {

class PlanningState;

/// Makes the calendar's month and week views; the views register one. Without one the
/// calendar's body stays empty.
class PlanningCalendarViewFactory
{
public:
    virtual ~PlanningCalendarViewFactory() = default;

    /// The week view for week mode, the month view (with its per-week buttons) otherwise.
    [[nodiscard]] virtual QWidget *
    makeView(CalendarViewMode mode, PlanningState &planning, CalendarState &calendar) = 0;
};

/// The planning page's calendar area: a header (navigation, title, view switch and, on wide
/// windows, the planning actions), the current view below it, and the planning command palette
/// on Ctrl+K or Meta+K while the focus is inside. Every dialog result is acted on only while
/// the calendar is still there.
class MultiLevelCalendarWidget final : public QWidget
{
    Q_OBJECT

public:
    /// Windows at least this wide take the desktop header.
    static constexpr int desktopHeaderMinWidth = 900;

    /// `views` none: the one in the service registry, when there is one.
    MultiLevelCalendarWidget(CalendarState *calendar,
                             PlanningState *planning,
                             std::shared_ptr<PlanningCalendarViewFactory> views = {},
                             QWidget *parent = nullptr);
    ~MultiLevelCalendarWidget() override;

    [[nodiscard]] bool usesDesktopHeader() const;

    /// The mode whose view the body shows (the calendar's, or the one faded out of).
    [[nodiscard]] QWidget *currentView() const { return m_view; }

    void openCommandPalette();
    /// Fades the current view out, changes the mode and fades the new view in.
    void switchView(CalendarViewMode mode);
    void toggleWeekMonthView();

    QCoro::Task<void> deleteSelected();
    QCoro::Task<void> duplicateSelectedToNextWeek();
    QCoro::Task<void> openBulkMoveDialog();
    QCoro::Task<void> openTrainingBlockDialog();
    QCoro::Task<void> openImportRoutePlan();
    QCoro::Task<void> openCreatePlannedSession();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    /// The header the window's width takes, its controls beside the title or below it, and
    /// the title at the size that keeps it whole.
    void arrangeHeaders();
    static void fitTitle(kit::CrossFadeSwitcher *switcher, int width, int pixels);
    void rebuildActions();
    void rebuildBody();
    void runCommand(PlanningCommand command);
    [[nodiscard]] bool hasSelection() const;
    /// Whether planned sessions are selected; a notice says so when none are.
    [[nodiscard]] bool requireSelection();
    void fade(bool in);

    QPointer<CalendarState> m_calendar;
    QPointer<PlanningState> m_planning;
    std::shared_ptr<PlanningCalendarViewFactory> m_views;

    QWidget *m_desktopHeader = nullptr;
    QWidget *m_mobileHeader = nullptr;
    QVBoxLayout *m_desktopRows = nullptr;
    QHBoxLayout *m_desktopTitleRow = nullptr;
    QWidget *m_desktopControls = nullptr;
    QWidget *m_desktopPrevious = nullptr;
    QWidget *m_desktopNext = nullptr;
    QWidget *m_mobilePrevious = nullptr;
    QWidget *m_mobileNext = nullptr;
    bool m_controlsOnOwnRow = false;
    kit::CrossFadeSwitcher *m_desktopTitle = nullptr;
    kit::CrossFadeSwitcher *m_mobileTitle = nullptr;
    QString m_shownTitle;
    QHBoxLayout *m_viewButtons = nullptr;
    QHBoxLayout *m_actions = nullptr;
    int m_actionsSelection = -1;
    std::optional<CalendarViewMode> m_buttonsMode;

    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_view = nullptr;
    std::optional<bool> m_viewIsWeek;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QVariantAnimation *m_transition = nullptr;
    std::optional<CalendarViewMode> m_pendingMode;
};

} // namespace tavrolo::planning
