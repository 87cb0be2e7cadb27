#pragma once

#include <QObject>
#include <QPointer>

#ifndef Q_MOC_RUN
#include "features/dashboard/dashboard.h"
#include "features/home/add_widget_to_dashboard_use_case.h"
#include "features/home/ai_widget_chat_controllers.h"
#include "features/home/grid_scroll_controller.h"
#include "features/home/overlay_manager.h"
#include "features/home/widget_placement.h"
#include "features/home/widget_position_calculator.h"
#include "runtime/runtime_fwd.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"
#endif

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::common {
class NavigationContext;
}

namespace tavrolo::training_providers {
class ChartHoverController;
}

namespace tavrolo::dashboard {
class AbstractDashboardRepository;
class SaveDashboardUseCase;
class UpdateDashboardUseCase;
class DeleteDashboardUseCase;
class SyncDashboardsUseCase;
} // namespace tavrolo::dashboard

namespace tavrolo::home {

struct AddWidgetDialogOptions
{
    std::optional<int> laneIndex{};
    std::optional<int> sectionIndex{};
    /// In a lane: the new widget goes to the top of its section.
    bool addAtTop = false;
};

struct DashboardLoadOptions
{
    /// Keeps edit mode and the dashboard being edited in memory.
    bool preserveEditMode = false;
    /// The widgets read their data afresh rather than from the query cache, which may still
    /// hold what it read just before a write (the refresh button).
    bool bypassCache = false;
};

/// The state of the home page: the user's dashboards, the one shown, edit mode with its
/// unsaved changes, and saving. Registered lazily; its collaborators (the dashboard
/// repository and use cases, the sign-in state) are found in the registry at onInit.
/// Storage failures undo the optimistic change and are shown as error snackbars through the
/// navigation context when there is one.
class HomePageController final : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    explicit HomePageController(runtime::ServiceRegistry &registry,
                                std::shared_ptr<runtime::Clock> clock = {});
    ~HomePageController() override;

    runtime::Rx<std::vector<QString>> dashboardNames;
    runtime::Rx<std::optional<dashboard::Dashboard>> selectedDashboard;
    runtime::Rx<bool> isEditing{false};
    runtime::Rx<bool> isLoading{true};
    runtime::Rx<bool> hasUnsavedChanges{false};
    runtime::Rx<std::set<int>> emptyLaneIndices;
    runtime::Rx<std::map<int, std::set<int>>> emptySectionIndices;
    /// The active integrations' names, sorted; loaded once the first refresh has answered.
    runtime::Rx<std::vector<QString>> enabledIntegrationNames;
    runtime::Rx<bool> enabledIntegrationNamesLoaded{false};
    /// Some dashboard chart is in inspect mode.
    runtime::Rx<bool> chartInspectActive{false};
    /// Grows by one after every reload of all widgets; cards without a controller key on it.
    runtime::Rx<int> reloadGeneration{0};
    /// The columns of the shown grid; none while no grid is shown.
    runtime::Rx<std::optional<int>> shownGridColumns;
    GridScrollController gridScrollController;
    WidgetPositionCalculator positionCalculator;
    /// The floating AI chats; disposed in onClose.
    OverlayManager overlayManager;

    void onInit() override;
    void onClose() override;

    QCoro::Task<void> loadDashboards(DashboardLoadOptions options = {});
    QCoro::Task<void> switchToDashboard(QString name, DashboardLoadOptions options = {});
    /// Ignores a blank name and a name in use; the name is kept untrimmed.
    QCoro::Task<void>
    addDashboard(QString name,
                 std::vector<widget_spec::TavroloWidgetSpecV2> widgets = {},
                 dashboard::DashboardLayoutType layoutType = dashboard::DashboardLayoutType::Grid);
    /// addDashboard for each entry in order, one after the other, in grid layout.
    QCoro::Task<void> addDashboards(
        std::vector<std::pair<QString, std::vector<widget_spec::TavroloWidgetSpecV2>>> dashboards);
    QCoro::Task<void> renameDashboard(QString oldName, QString newName);
    /// The last dashboard is never removed: that is refused with the reason shown.
    QCoro::Task<void> removeDashboard(QString name);
    /// When only one dashboard is left, shows why it cannot be deleted and answers true; the
    /// delete controls ask this before their confirmation.
    bool refuseRemovingTheOnlyDashboard();
    /// Enters edit mode, or saves and leaves it; a failed or overtaken save stays in it.
    QCoro::Task<void> toggleDashboardEditing();
    QCoro::Task<void> saveDashboard();

    [[nodiscard]] std::vector<widget_spec::TavroloWidgetSpecV2> currentDashboardWidgets() const;
    /// "default" when none is selected.
    [[nodiscard]] QString selectedDashboardName() const;
    [[nodiscard]] bool isCurrentDashboardPublic() const;

    /// Columns at the given window width; else the shown grid's; else at the navigation
    /// context's width, else 12.
    [[nodiscard]] int getCurrentGridColumnCount(std::optional<double> logicalWidth = {}) const;
    /// The first free place of widget on the selected dashboard.
    [[nodiscard]] GridPosition
    findBestPositionForNewWidget(const widget_spec::TavroloWidgetSpecV2 &widget,
                                 int columnCount) const;

    // The widgets of the selected dashboard. The operations that commit store the dashboard at
    // once outside edit mode and only mark it unsaved in edit mode; the others leave it to the
    // next save.

    /// An id already on the dashboard is modified in place instead. Commits.
    QCoro::Task<widget_spec::TavroloWidgetSpecV2>
    addWidget(widget_spec::TavroloWidgetSpecV2 widget);
    /// Replaces (or appends) the widget of its id and tells its widget controller. Commits.
    QCoro::Task<void> modifyWidget(widget_spec::TavroloWidgetSpecV2 widget);
    /// A moved or resized widget: replaced when present; marks unsaved in edit mode only.
    void updateWidget(const widget_spec::TavroloWidgetSpecV2 &widget, const QString &itemId);
    /// Commits.
    QCoro::Task<void> removeWidget(widget_spec::TavroloWidgetSpecV2 widget);
    /// "Copy of <title>" under a fresh id, below the source in its lane section or at the first
    /// free grid place. Commits.
    QCoro::Task<void> copyWidget(widget_spec::TavroloWidgetSpecV2 widget);
    /// Into the lane section at the widget's own z (the rest move down), or the first free grid
    /// place. Commits.
    QCoro::Task<void>
    addWidgetToLayout(widget_spec::TavroloWidgetSpecV2 widget, int lane, int section);
    /// addWidgetToLayout, then a save whatever the mode.
    QCoro::Task<void>
    addAiGeneratedWidgetToLayout(widget_spec::TavroloWidgetSpecV2 widget, int lane, int section);
    /// addWidget, then a save whatever the mode.
    QCoro::Task<widget_spec::TavroloWidgetSpecV2>
    addAiGeneratedWidget(widget_spec::TavroloWidgetSpecV2 widget);
    QCoro::Task<common::Result<widget_spec::TavroloWidgetSpecV2, AddWidgetFailure>>
    addWidgetToDashboardFromJson(nlohmann::ordered_json payload, QString dashboardName);
    /// Opens the registered add-widget editor; without one it logs and opens nothing.
    QCoro::Task<void> openAddWidgetDialog(QPointer<QObject> context,
                                          AddWidgetDialogOptions options = {});

    /// Placeholder lanes and sections of lane dashboards; never stored.
    void addEmptyLane(std::optional<int> atIndex = {});
    void removeEmptyLane(int laneIndex);
    void addEmptySection(int laneIndex);
    void removeEmptySection(int laneIndex, int sectionIndex);
    /// Every widget of the section moves down by one.
    void shiftWidgetsInSection(int laneIndex, int sectionIndex);
    [[nodiscard]] int findNextZValueForSection(int laneIndex, int sectionIndex) const;
    [[nodiscard]] int getNextZValueForLane(int laneIndex, int sectionIndex) const;

    /// The widgets in phone-list order.
    [[nodiscard]] std::vector<widget_spec::TavroloWidgetSpecV2> getMobileListOrderedWidgets() const;
    /// Indices into the phone-list order; out-of-range calls are ignored. Does not commit.
    void reorderMobileListWidgets(int oldIndex, int newIndex);

    /// Centres widget in the attached scroll view once it has its dimensions.
    QCoro::Task<void> scrollToWidget(widget_spec::TavroloWidgetSpecV2 widget, bool isMobileSize);
    /// scrollToWidget after 120 ms.
    QCoro::Task<void> scrollSourceWidgetIntoViewForCopyMode(widget_spec::TavroloWidgetSpecV2 widget,
                                                            bool isMobileSize);

    // Refreshing the widgets and the integrations.

    /// Every widget controller of the selected dashboard fetches at once; then
    /// reloadGeneration grows by one. A failed fetch is logged and stops nothing.
    QCoro::Task<void> reloadWidgetQueries(bool bypassCache = false);
    QCoro::Task<void> reloadWidgetData(widget_spec::TavroloWidgetSpecV2 widget);
    /// While signed in: the user's Garmin, Polar and Oura integrations in their record's order,
    /// then the locally active ones, over the last 28 days. A sync's failure propagates.
    QCoro::Task<void> refreshIntegrations();
    QCoro::Task<void> refreshEnabledIntegrationNames();

    // Dashboard charts share their hover position on the date-time axis.

    /// x is epoch milliseconds; published rounded to whole milliseconds.
    void handleChartHover(const QString &chartId, double x, double y);
    void addChartHoverController(const QString &chartId,
                                 std::shared_ptr<training_providers::ChartHoverController> hover);
    void setChartInspectActiveFor(const QString &chartId, bool isActive);

    // The floating AI chats and the widget export, through the overlay manager and the
    // registered dialogs.

    void requestAiChatAttachment(widget_spec::TavroloWidgetSpecV2 widget);
    void clearAiChatAttachment();
    void showAiWidgetCreatorOverlay(const AiChatOverlayInserter &insert);
    void hideAiWidgetCreatorOverlay();
    /// Shows the copy chat beside anchor in a window of the given size and scrolls the source
    /// widget into view 120 ms later.
    void showCopyWithAdditionsOverlay(double windowWidth,
                                      double windowHeight,
                                      const AiChatOverlayInserter &insert,
                                      int laneIndex,
                                      int sectionIndex,
                                      widget_spec::TavroloWidgetSpecV2 widget,
                                      std::optional<AnchorDistances> anchor = {});
    void hideCopyWithAdditionsOverlay();
    /// The copy chat's inputs for widget: its copy goes to the widget's own lane and section.
    [[nodiscard]] CopyWithAdditionsChatController::Inputs
    copyWithAdditionsChatInputs(const widget_spec::TavroloWidgetSpecV2 &widget);
    /// Opens the registered widget export dialog; logs when none is registered.
    void showExportWidgetDialog(widget_spec::TavroloWidgetSpecV2 widget);

private:
    struct Collaborators;

    QCoro::Task<void> refreshWidgetData(widget_spec::TavroloWidgetSpecV2 widget, bool bypassCache);
    QCoro::Task<void> refreshIntegrationsLogged();

    void updateWidgets(std::vector<widget_spec::TavroloWidgetSpecV2> widgets);
    QCoro::Task<void> commit();
    [[nodiscard]] bool isPhoneGridList() const;
    [[nodiscard]] bool isLaneDashboard() const;
    void clearPlaceholderOf(const widget_spec::WidgetLayout &layout);
    void startScrollTo(const widget_spec::TavroloWidgetSpecV2 &widget, const QString &operation);
    QCoro::Task<void> placeInLayout(widget_spec::TavroloWidgetSpecV2 widget,
                                    std::optional<std::pair<int, int>> section,
                                    QString operation);
    QCoro::Task<void> addCreatedWidget(widget_spec::TavroloWidgetSpecV2 widget,
                                       bool wasGrid,
                                       bool phoneForm,
                                       AddWidgetDialogOptions options);

    /// True only when the save succeeded and nothing changed meanwhile.
    QCoro::Task<bool> saveSelectedDashboard(std::function<bool()> isStillValid = {});
    QCoro::Task<void> loadDashboardList(DashboardLoadOptions options);
    QCoro::Task<void> showDashboard(QString name, DashboardLoadOptions options);
    QCoro::Task<std::vector<dashboard::Dashboard>>
    renameDuplicates(std::vector<dashboard::Dashboard> dashboards);
    QCoro::Task<void> createDefaultDashboard();
    void onSignInChanged();
    /// Runs the shown dashboard's widget queries again, not awaited.
    void startWidgetReload(bool bypassCache);
    void showDashboardError(const QString &message);
    QCoro::Task<void> showErrorSnackbar(QString title, QString message);
    [[nodiscard]] std::shared_ptr<common::NavigationContext> navigationContext() const;
    void removeName(const QString &name);
    QCoro::Task<void> waitForScrollableDimensions();
    QCoro::Task<void> afterNextFrame();
    [[nodiscard]] double requestedScrollOffset(const widget_spec::TavroloWidgetSpecV2 &widget,
                                               bool isMobileSize,
                                               double viewportHeight) const;
    QCoro::Task<void> animateScroll(double current, double target);

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<runtime::Clock> m_clock;
    std::shared_ptr<Collaborators> m_services;
    std::shared_ptr<AddWidgetToDashboardUseCase> m_addWidgetToDashboard;
    std::shared_ptr<authentication::AuthNotifier> m_auth;
    QMetaObject::Connection m_authSubscription;
    bool m_wasSignedIn = false;
    std::optional<int> m_authReloadTimer;
    int m_switchGeneration = 0;
    bool m_loadInProgress = false;
    /// A load asked for while one ran; it runs when that one ends.
    std::optional<DashboardLoadOptions> m_loadAskedMeanwhile;
    std::set<QString> m_inspectingChartIds;
};

} // namespace tavrolo::home
