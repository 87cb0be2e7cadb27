#pragma once

#include "features/home/ai_composer_notifier.h"
#include "features/home/home_dashboard_actions.h"
#include "runtime/service_registry.h"
#include "runtime/turn_queue.h"
#include "screens/home/dashboard_widget/widget_data_point_opener.h"
#include "screens/home/page/home_page_rules.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

class QPropertyAnimation;

namespace tavrolo::home {

class DashboardGridWidget;
class DockedAiComposer;
class HomeDashboardLayoutNotifier;
class HomeDashboardScope;
struct HomeAiChatViews;
class HomePageController;
class LaneDashboardView;
class MobileDashboardList;
class SaveReminderBanner;

/// What the home page is built with besides its controller; empty entries take the
/// application's.
struct HomePageHooks
{
    /// The tile of a dashboard widget.
    std::function<QWidget *(QWidget *parent, const widget_spec::TavroloWidgetSpecV2 &)>
        tileBuilder{};
    /// The AI side panel, given the action that collapses it to the bottom.
    std::function<QWidget *(QWidget *parent, std::function<void()> collapse)> sidePanel{};
    /// "Connect integrations".
    std::function<void()> openIntegrationsPage{};
    /// How an opened data point reaches the screen.
    DataPointOpening opening{};
    /// The window width the phone test reads; the page's window's when empty.
    std::function<double()> windowWidth{};
    /// Whether the services of the AI surfaces (composer, side panel, widget chats) are there;
    /// unset: they are offered whenever the assistant is.
    std::function<bool()> aiServicesPresent{};
};

/// The first page of the navigation shell: the selected dashboard as the phone list below 850
/// px, else as its grid or lanes, under the no-integrations banner and (desktop) the reminder
/// of unsaved changes; on the desktop the AI composer is docked over the dashboard's bottom,
/// or opened as the side panel beside or over it. Without the assistant (`agent::Agent`) no AI
/// surface is built: an empty dashboard offers "Add widget" (lanes: "+ Add Lane"). Owns the
/// composer's state and the five operations the dashboard cards call.
class HomePage final : public QWidget
{
    Q_OBJECT

public:
    explicit HomePage(std::shared_ptr<HomePageController> controller,
                      HomePageHooks hooks,
                      runtime::ServiceRegistry &registry,
                      QWidget *parent = nullptr);
    ~HomePage() override;

    [[nodiscard]] AiComposerNotifier &composer() const { return *m_composer; }

    [[nodiscard]] HomeDashboardLayoutNotifier &layoutNotifier() const { return *m_layout; }

    [[nodiscard]] bool isMobile() const;

    [[nodiscard]] DashboardArea area() const { return m_area; }

    /// The grid, the lanes, the phone list or the spinner.
    [[nodiscard]] QWidget *dashboardView() const { return m_view; }

    /// Null while the composer is not docked.
    [[nodiscard]] DockedAiComposer *dockedComposer() const;

    [[nodiscard]] bool isComposerCollapsed() const { return m_collapsed; }

    void setComposerCollapsed(bool collapsed);

    /// The last measured height of the docked composer.
    [[nodiscard]] double bottomOverlayHeight() const { return m_bottomOverlayHeight; }

    /// The space the dashboard keeps free below its content now.
    [[nodiscard]] double bottomInset() const;

    /// A height measured from the docked composer.
    void takeComposerHeight(double height);

    // The page operations the dashboard cards call.

    void openWidgetEditor(const widget_spec::TavroloWidgetSpecV2 &widget);
    void showFullScreen(const widget_spec::TavroloWidgetSpecV2 &widget, QWidget *context);
    void openSubDataPoint(const widget_spec::TavroloWidgetSpecV2 &widget,
                          const nlohmann::ordered_json &point);
    void openAddWidgetDialog(std::optional<int> laneIndex = {},
                             std::optional<int> sectionIndex = {},
                             bool addAtTop = false);
    void attachWidgetToAiChat(const widget_spec::TavroloWidgetSpecV2 &widget);

    /// Where an assistant's creator stands: in the page (a lane section, the empty dashboard),
    /// in a floating chat, or in the docked composer, which takes the composer's own look.
    enum class CreatorPlace {
        page,
        dialog,
        dockedComposer,
    };

    /// The assistant's creator for a lane section; null when it opened as an overlay or no
    /// creator chat is registered.
    QWidget *buildAiWidgetCreator(QWidget *parent, int lane, int section, CreatorPlace place);

    /// The phone list's pull to refresh: every widget in order, one at a time; the first failure
    /// ends it with an error snackbar.
    QCoro::Task<void> refreshAllWidgets();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void syncArea();
    void syncDocked();
    void showDocked();
    void placeDocked();
    [[nodiscard]] QWidget *buildContent();
    [[nodiscard]] QWidget *buildDashboardView(DashboardArea area);
    [[nodiscard]] HomePageCallbacks callbacks();
    [[nodiscard]] QWidget *makeTile(QWidget *parent,
                                    const widget_spec::TavroloWidgetSpecV2 &widget);
    void openIntegrationsPage();
    /// A hook or the integrations page's screen is there.
    [[nodiscard]] bool canOpenIntegrationsPage() const;
    /// The assistant is registered: only then are the composer, the side panel, the creator and
    /// the cards' AI entries built.
    [[nodiscard]] bool offersAi() const;
    /// The registered AI chat views while the assistant is there; null otherwise.
    [[nodiscard]] std::shared_ptr<HomeAiChatViews> aiChatViews() const;
    [[nodiscard]] bool showsDocked() const;

    std::shared_ptr<HomePageController> m_controller;
    HomePageHooks m_hooks;
    runtime::ServiceRegistry &m_registry;
    AiComposerNotifier *m_composer;
    HomeDashboardLayoutNotifier *m_layout;
    QVBoxLayout *m_root;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_viewHost;
    QPointer<HomeDashboardScope> m_scope;
    QPointer<QWidget> m_view;
    QPointer<DockedAiComposer> m_docked;
    /// The docked composer's running slide to its place, if any.
    QPointer<QPropertyAnimation> m_dockedSlide;
    DashboardArea m_area = DashboardArea::Spinner;
    std::optional<bool> m_builtMobile;
    bool m_rebuildPosted = false;
    /// The docked composer of the page's first build, made a turn after the show that lays out
    /// and paints the window for the first time: it is the heaviest part of that pass.
    runtime::QueuedCall m_firstDocked;
    bool m_firstDockedDeferred = false;
    /// A docked composer is made on one turn and shown (laid out, first painted) on the next:
    /// the two in one pass held the window past a frame.
    runtime::QueuedCall m_showDocked;
    bool m_collapsed = false;
    double m_bottomOverlayHeight = 0;
};

} // namespace tavrolo::home
