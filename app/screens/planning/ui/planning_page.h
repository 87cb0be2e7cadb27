#pragma once

#include "features/planning/training_session_template.h"
#include "runtime/runtime_fwd.h"
#include "screens/planning/ui/complex_template_editor.h"
#include "screens/planning/ui/planning_settings_dialog.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class QStackedLayout;
class QVariantAnimation;

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::planning {
class CalendarState;
class MultiLevelCalendarWidget;
class PlanningMobileLayout;
class PlanningPageHoverState;
class PlanningState;
} // namespace tavrolo::planning

namespace tavrolo::planning_ui {

/// The planning page: the template sidebar (or its 44 px rail), the load projection card over
/// the calendar, and the template editor, in place on wide windows and as a pushed page on
/// narrow ones. While the planning state loads only a spinner shows.
class PlanningPage final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 300;
    static constexpr int railWidth = 44;
    static constexpr auto collapsedPreference = "planning_sidebar_collapsed";

    /// `settingsFolderPath`: where the legacy planning files live.
    PlanningPage(runtime::ServiceRegistry &registry,
                 const QString &settingsFolderPath,
                 QWidget *parent = nullptr);
    ~PlanningPage() override;

    [[nodiscard]] planning::PlanningState &planningState() const { return *m_planning; }

    [[nodiscard]] planning::CalendarState &calendarState() const { return *m_calendar; }

    /// The calendar day under the pointer, reported by the month and week views below the page.
    [[nodiscard]] planning::PlanningPageHoverState &hoverState() const { return *m_hover; }

    [[nodiscard]] bool isSidebarCollapsed() const { return m_sidebarCollapsed; }

    /// Shows that sidebar form and stores it, without waiting for the write.
    void setSidebarCollapsed(bool collapsed);

    /// The editor for the template (none creates one): in place from 850 px of window width,
    /// a pushed page "Create template" / "Edit template" below.
    void navigateToTemplateEditor(std::optional<planning::TrainingSessionTemplate> edited);

    /// The in-place editor while it shows; null otherwise.
    [[nodiscard]] ComplexTemplateEditor *inPlaceEditor() const { return m_editor; }

    /// The narrow layout, made the first time the window is narrower than 850 px.
    [[nodiscard]] planning::PlanningMobileLayout *mobileLayout() const { return m_mobile; }

    /// Opens the planning settings and, after a save, reloads the state's settings.
    QCoro::Task<void> showPlanningSettingsDialog();

    /// The template's menu: "Edit" opens the editor, "Delete" asks before deleting.
    [[nodiscard]] std::vector<kit::TavroloMenuItem>
    templateMenuItems(const planning::TrainingSessionTemplate &shown);

    /// Opens that menu left-aligned with the anchor.
    void showTemplateContextMenu(QWidget *anchor, const planning::TrainingSessionTemplate &shown);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildSidebarSlot();
    QWidget *contentForWidth();
    QWidget *buildRail();
    void followPlanningState();
    /// Shows the widget of the stack; only it counts towards the page's least width.
    void showInStack(QWidget *shown);
    void showSidebarForm();
    void closeInPlaceEditor();

    runtime::ServiceRegistry &m_registry;
    planning::PlanningSettingsDialogServices m_settingsServices;
    std::shared_ptr<platform::PreferencesStore> m_preferences;
    planning::PlanningState *m_planning;
    planning::CalendarState *m_calendar;
    planning::PlanningPageHoverState *m_hover;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_content = nullptr;
    planning::PlanningMobileLayout *m_mobile = nullptr;
    QWidget *m_sidebar = nullptr;
    QWidget *m_sidebarSlot = nullptr;
    QWidget *m_rail = nullptr;
    QVariantAnimation *m_sidebarAnimation = nullptr;
    QPointer<ComplexTemplateEditor> m_editor;
    bool m_sidebarCollapsed = false;
};

} // namespace tavrolo::planning_ui
