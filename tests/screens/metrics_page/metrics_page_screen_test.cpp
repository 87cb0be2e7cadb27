/*
 * Runs the metrics page as real widgets over in-memory fakes. The fixture's registry joins the two
 * sides: the controller is registered there with its repositories and callbacks, and the page is
 * built from the same registry, so what a test does through the controller shows in the page's
 * widgets. The page follows on later turns of the event loop, so tests settle or run the loop
 * between an action and its check. Widgets are looked up by object name, which makes those names
 * part of what is tested.
 */
#include "fake_metric_engine.h"
#include "features/agent_chat/embedded_agent_chat.h"
#include "l10n/l10n.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "screens/metrics_page/add_widget_to_dashboard_content.h"
#include "screens/metrics_page/metrics_page.h"
#include "screens/metrics_page/metrics_page_controller.h"
#include "screens/metrics_page/saved_views_repository.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_agent.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/toast_texts.h"
#include "tests/features/home/fake_dashboard_repository.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/notice/toaster.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::metrics_page {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::runFor;
using tavrolo::testing::settleEvents;

/// Saved views in memory.
class MemoryViews final : public AbstractSavedViewsRepository
{
public:
    // Public, so that a test can see what was stored without going through the controller.
    std::vector<SavedView> views;

    // There is no suspension point here, so the load is complete once the body has run.
    QCoro::Task<std::vector<SavedView>> loadSavedViews() override
    {
        // A copy: the list stays here.
        std::vector<SavedView> copy = views;
        co_return copy;
    }

    // Replaces an entry that compares equal to the view and puts the new one at the end, so a view
    // saved again becomes the last.
    QCoro::Task<void> saveSavedView(SavedView view) override
    {
        // Comes before the push: the comparison needs the view intact, and the move below empties
        // it.
        std::erase(views, view);
        views.push_back(std::move(view));
        co_return;
    }

    // Same path as a save: an updated view moves to the end, and one that was not stored is added.
    QCoro::Task<void> updateSavedView(SavedView view) override { return saveSavedView(view); }

    // Matches by name alone, unlike the save, which goes by the view's equality. A name that is
    // not stored removes nothing.
    QCoro::Task<void> deleteSavedView(QString name) override
    {
        std::erase_if(views, [&](const auto &view) { return view.name == name; });
        co_return;
    }
};

/// An embedded chat that is only a panel with a line of text.
class PanelChat final : public agent_chat::EmbeddedAgentChat
{
public:
    // The label belongs to its Qt parent. This object keeps a plain pointer and has no destructor
    // that deletes it.
    explicit PanelChat(QWidget *parent)
        : m_widget(new QLabel(QStringLiteral("How can I help with your metrics?"), parent))
    {
        m_widget->setObjectName(QStringLiteral("fake-embedded-chat"));
        m_widget->setAlignment(Qt::AlignCenter);
    }

    QWidget *widget() override { return m_widget; }

    // Attachments, tool overrides and new conversations are accepted and dropped: the tests look
    // at the panel around the chat and at how many chats were made.
    void setAttachments(std::vector<agent_chat::WidgetAttachment>) override {}

    void setToolOverrides(agent_chat::ToolOverrides) override {}

    void startNewConversation() override {}

private:
    QLabel *m_widget;
};

using tavrolo::testing::shownToastText;

// Searches all descendants, not just direct children. The result is null when nothing has the
// name, and also when the named widget is not a T.
template<typename T = QWidget>
T *named(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// A widget that does not exist counts as not shown, so a false result covers both "hidden" and
// "not built". Qt calls a widget visible only when its ancestors are shown too, so the window must
// be up before this can be true.
bool shown(QWidget *root, const char *name)
{
    QWidget *widget = named(root, name);
    return widget && widget->isVisible();
}

// Holds the registry, the fakes and the window for one test. State that the page should start with
// (chat, language, preferences, layout) is set before open(); later changes go through
// controller() and need a settled event loop before they are checked.
class MetricsPageScreenTest : public tavrolo::testing::ThemedTest
{
protected:
    // Fresh repositories for each test, in place before controller() hands them to the
    // dependencies.
    void SetUp() override
    {
        ThemedTest::SetUp();
        m_views = std::make_shared<MemoryViews>();
        m_dashboards = std::make_shared<home::testing::FakeDashboardRepository>();
    }

    // The window goes first, and the page with it, while the services the page was built on are
    // still registered. The registry is emptied after that, and the theme's own teardown comes
    // last.
    void TearDown() override
    {
        m_page = nullptr;
        m_window.reset();
        m_registry.deleteAll();
        // The active language is set through a static call, so without this the Finnish test would
        // pass its texts on to later tests.
        l10n::L10n::setActive(std::nullopt);
        ThemedTest::TearDown();
    }

    // Makes and registers the controller on the first call; later calls find the same one. A test
    // can thus prepare the controller before open(), and the page then starts from that state.
    std::shared_ptr<MetricsPageController> controller()
    {
        if (!m_registry.isRegistered<MetricsPageController>()) {
            MetricsPageController::Dependencies dependencies;
            dependencies.query = m_engine.query();
            dependencies.savedViews = m_views;
            dependencies.dashboards = m_dashboards;
            dependencies.preferences = m_preferences;
            // Without worker threads, running this thread's event loop is enough for results to
            // arrive.
            dependencies.processInBackground = false;
            dependencies.addWidgetToDashboard = [this](widget_spec::Json widget, QString name) {
                return addWidget(this, std::move(widget), std::move(name));
            };
            m_registry.put(std::make_shared<MetricsPageController>(m_registry, dependencies));
        }
        return m_registry.find<MetricsPageController>();
    }

    // A coroutine's parameters are copied into its frame, while a lambda's captures stay in the
    // lambda object. Taking the fixture as a parameter keeps the pointer valid across a suspension
    // even if the calling lambda is gone.
    static QCoro::Task<void> addWidget(MetricsPageScreenTest *test, widget_spec::Json, QString name)
    {
        // The exception is kept in the task and comes out where the task is awaited. The flag is
        // read on each call, so a test can let one add fail and the next succeed while the same
        // dialog is open.
        if (test->m_failAdds)
            throw std::runtime_error("Dashboard " + name.toStdString() + " not found");
        // Reached by successful adds alone, so the list is a record of what really went through.
        test->m_addedTo << name;
        co_return;
    }

    // To be called before open(). It registers the agent as well as the chat factory; without an
    // agent the page shows no assistant button.
    void withChat()
    {
        tavrolo::testing::registerFakeAgent(m_registry);
        m_registry.put(std::make_shared<agent_chat::EmbeddedAgentChatFactory>(
            agent_chat::EmbeddedAgentChatFactory{
                [this](agent_chat::EmbeddedAgentChatOptions options, QWidget *parent) {
                    // Checked for every chat made: the page must ask for this session and no
                    // other.
                    EXPECT_EQ(options.sessionKey, QStringLiteral("agent_chat"));
                    ++m_chatsMade;
                    return std::make_unique<PanelChat>(parent);
                }}));
    }

    // Shows the page in a window and settles it. The size decides what is there: the layout toggle
    // is hidden at a width of 800 and shown at 1200, so the default of 1440 gives the wide form.
    MetricsPage &open(QSize size = {1440, 900})
    {
        // Called for its effect: the controller must be in the registry before the page is
        // constructed from it.
        controller();
        m_window = std::make_unique<QWidget>();
        // The window paints the theme's background itself, so a grabbed screenshot has it behind
        // the page in light and dark mode.
        m_window->setAutoFillBackground(true);
        m_window->setPalette(m_theme->palette());
        m_window->resize(size);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The window is the page's parent and deletes it; m_page is just a way to reach it.
        m_page = new MetricsPage(m_registry, m_window.get());
        layout->addWidget(m_page);
        m_window->show();
        settleEvents();
        return *m_page;
    }

    // Id and name are the same text, so a message or record that holds either one can be compared
    // with the name.
    dashboard::Dashboard dashboardNamed(const QString &name)
    {
        dashboard::Dashboard board;
        board.id = name;
        board.name = name;
        return board;
    }

    runtime::ServiceRegistry m_registry;
    testing::FakeMetricEngine m_engine;
    std::shared_ptr<MemoryViews> m_views;
    std::shared_ptr<home::testing::FakeDashboardRepository> m_dashboards;
    std::shared_ptr<platform::InMemoryPreferencesStore> m_preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window. Clear it before the window is reset or replaced, or it points at a
    // deleted page.
    MetricsPage *m_page = nullptr;
    QStringList m_addedTo;
    bool m_failAdds = false;
    int m_chatsMade = 0;
};

// The page opens without its chat: the panel's chat, a page of its own, is made when the
// panel first opens, and kept when it closes.
TEST_F(MetricsPageScreenTest, TheChatIsMadeWhenItsPanelFirstOpens)
{
    withChat();
    auto &page = open();
    EXPECT_TRUE(shown(&page, "metrics-assistant"));
    EXPECT_EQ(m_chatsMade, 0);
    // The second round is the one that shows reuse: a chat made on each opening would bring the
    // count to 2.
    for (int opening = 0; opening < 2; ++opening) {
        controller()->toggleChatPanel();
        runFor(500);
        EXPECT_EQ(named(&page, "metrics-chat-panel")->width(), 720);
        controller()->toggleChatPanel();
        runFor(500);
        // A closed panel is still in the tree with a width of 0, which is how the chat inside it
        // survives until the next opening.
        EXPECT_EQ(named(&page, "metrics-chat-panel")->width(), 0);
    }
    EXPECT_EQ(m_chatsMade, 1);
}

TEST_F(MetricsPageScreenTest, TheViewControlsFollowTheSavedViewsAndTheSelection)
{
    auto &page = open();
    // No saved views: no selector, update or delete; the save button is always there.
    EXPECT_FALSE(shown(&page, "metrics-view-selector"));
    EXPECT_FALSE(shown(&page, "metrics-update-view"));
    EXPECT_FALSE(shown(&page, "metrics-delete-view"));
    EXPECT_TRUE(shown(&page, "metrics-save-view"));
    // Nor the assistant, while no assistant is registered.
    EXPECT_FALSE(shown(&page, "metrics-assistant"));
    EXPECT_FALSE(shown(&page, "metrics-chat-panel"));

    // Saving through the controller adds the view without selecting it: the box still reads
    // "Select view" and the update button stays hidden. It is loading the view, further down, that
    // selects it.
    ASSERT_TRUE(awaitTask(controller()->saveCurrentView("Week")));
    settleEvents();
    ASSERT_TRUE(shown(&page, "metrics-view-selector"));
    auto *dropdown = named<kit::DropdownButtonBase>(&page, "metrics-view-dropdown");
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->shownText(), "Select view");
    EXPECT_EQ(dropdown->itemLabels(), QStringList({"Current view", "Week"}));
    EXPECT_FALSE(shown(&page, "metrics-update-view"));

    awaitTask(controller()->loadSavedView(controller()->savedViews().front()));
    settleEvents();
    EXPECT_TRUE(shown(&page, "metrics-update-view"));
    EXPECT_TRUE(shown(&page, "metrics-delete-view"));
    EXPECT_EQ(named<kit::DropdownButtonBase>(&page, "metrics-view-dropdown")->shownText(), "Week");

    controller()->clearSelectedSavedView();
    settleEvents();
    EXPECT_FALSE(shown(&page, "metrics-update-view"));
    // Dropping the selection leaves the page's content alone: the one graph is still there.
    EXPECT_EQ(page.findChildren<graph::DataGraphWithControlButtons *>().size(), 1);
}

// The view selector stays the one the user may have open while the page changes around it (a
// graph added, data arriving); it is built again when the views or the selected one change.
TEST_F(MetricsPageScreenTest, TheViewSelectorOutlivesChangesThatLeaveItsViews)
{
    auto &page = open();
    ASSERT_TRUE(awaitTask(controller()->saveCurrentView("Week")));
    controller()->clearSelectedSavedView();
    settleEvents();
    // A QPointer turns null when its widget is deleted. The address alone would not prove
    // survival, since a new box could be given the old one's address.
    const QPointer<QWidget> selector =
        named<kit::DropdownButtonBase>(&page, "metrics-view-dropdown");
    ASSERT_NE(selector, nullptr);

    // The longer run lets the new graph's data arrive too, so both kinds of change have passed
    // before the box is checked.
    controller()->addGraph();
    settleEvents();
    runFor(300);
    EXPECT_EQ(named<kit::DropdownButtonBase>(&page, "metrics-view-dropdown"), selector.data());
    EXPECT_FALSE(selector.isNull());

    ASSERT_TRUE(awaitTask(controller()->saveCurrentView("Month")));
    settleEvents();
    auto *rebuilt = named<kit::DropdownButtonBase>(&page, "metrics-view-dropdown");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->itemLabels().contains("Month"));
}

TEST_F(MetricsPageScreenTest, TheLayoutToggleIsOnlyOnWideWindowsAndNamesTheOtherLayout)
{
    // Stored and loaded before open(), so the page is built in the grid from the start.
    m_preferences->setValue(layoutModePreferenceKey(), QStringLiteral("GraphLayoutMode.grid"));
    awaitTask(controller()->loadSavedLayoutMode());
    auto &narrow = open({800, 700});
    EXPECT_FALSE(shown(&narrow, "metrics-layout-toggle"));
    EXPECT_TRUE(shown(&narrow, "metrics-grid"));

    // The same page is widened, so from here on "narrow" refers to a wide page.
    m_window->resize(1200, 800);
    runFor(50);
    auto *toggle = named(&narrow, "metrics-layout-toggle");
    ASSERT_TRUE(toggle && toggle->isVisible());
    EXPECT_EQ(toggle->toolTip(), "Switch to list layout");
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    runFor(400);
    EXPECT_TRUE(shown(&narrow, "metrics-list"));
    // Looked up afresh, so the check also holds if the switch has replaced the button.
    EXPECT_EQ(named(&narrow, "metrics-layout-toggle")->toolTip(), "Switch to grid layout");
}

TEST_F(MetricsPageScreenTest, OnlyTheListLayoutRegistersTheGraphsControlStates)
{
    auto &page = open();
    // A copy, as the id is still needed after removeGraph() has taken its configuration away.
    const QString id = controller()->graphConfigurations().front().id;
    EXPECT_TRUE(m_registry.isRegistered<graph::GraphWithControlButtonsController>(id));
    controller()->toggleLayoutMode();
    settleEvents();
    EXPECT_TRUE(shown(&page, "metrics-grid"));
    EXPECT_FALSE(m_registry.isRegistered<graph::GraphWithControlButtonsController>(id));

    // A removed graph takes its registration along.
    controller()->toggleLayoutMode();
    settleEvents();
    ASSERT_TRUE(m_registry.isRegistered<graph::GraphWithControlButtonsController>(id));
    controller()->removeGraph(id);
    settleEvents();
    EXPECT_FALSE(m_registry.isRegistered<graph::GraphWithControlButtonsController>(id));
    EXPECT_TRUE(page.findChildren<graph::DataGraphWithControlButtons *>().isEmpty());
}

TEST_F(MetricsPageScreenTest, AGraphsChangeBuildsOnlyItsOwnCardAgain)
{
    auto &page = open();
    controller()->addGraph();
    settleEvents();
    const auto &graphs = controller()->graphConfigurations();
    ASSERT_EQ(graphs.size(), 2U);
    const QString changed = graphs.front().id;
    const QString other = graphs.back().id;
    // The axis control stands for the build of its card: a card built again has a new control.
    // Null when the card or the control is missing.
    const auto axisOf = [&](const QString &id) -> QWidget * {
        auto *card = page.card(id);
        return card ? card->control<QWidget>(QStringLiteral("graphCardXAxis")) : nullptr;
    };
    const QPointer<QWidget> changedAxis = axisOf(changed);
    const QPointer<QWidget> otherAxis = axisOf(other);
    ASSERT_TRUE(changedAxis && otherAxis);

    // A new option and, after it, the graph's new data: the other card is left as it stands.
    chart_core::GraphConfiguration next = controller()->graph(changed);
    next.showLegend = !next.showLegend;
    controller()->onChangeGraphChanged(next);
    settleEvents();
    runFor(100);
    // If the old axis is deleted, the QPointer gives null and this asks for a new axis to exist;
    // if it still awaits deletion, the two addresses must differ.
    EXPECT_NE(axisOf(changed), changedAxis.data());
    EXPECT_TRUE(otherAxis);
    EXPECT_EQ(axisOf(other), otherAxis.data());
    EXPECT_EQ(page.card(changed)->actions().inputs().configuration.showLegend, next.showLegend);
}

TEST_F(MetricsPageScreenTest, AViewOfSeveralGraphsBuildsOneCardATurnInTheirOrder)
{
    controller()->addGraph();
    controller()->addGraph();
    std::vector<QString> ids;
    for (const auto &graph : controller()->graphConfigurations())
        ids.push_back(graph.id);
    ASSERT_EQ(ids.size(), 3U);
    // Built by hand because open() settles the events, and by then all the cards would be there.
    // The controller() calls above have already registered the controller the page needs.
    m_window = std::make_unique<QWidget>();
    m_window->resize(1440, 900);
    auto *layout = new QVBoxLayout(m_window.get());
    m_page = new MetricsPage(m_registry, m_window.get());
    layout->addWidget(m_page);
    // No event has run yet, so this is the state straight after construction: the first card is
    // made at once and the other two wait for later turns.
    EXPECT_NE(m_page->card(ids[0]), nullptr);
    EXPECT_EQ(m_page->card(ids[1]), nullptr);
    EXPECT_EQ(m_page->card(ids[2]), nullptr);

    m_window->show();
    settleEvents();
    runFor(100);
    // Starts below zero so that a first card at y = 0 passes. Each later card must then lie
    // strictly lower than the one before it.
    int above = -1;
    for (const QString &id : ids) {
        auto *card = m_page->card(id);
        ASSERT_NE(card, nullptr) << id.toStdString();
        // Mapped to the page, since positions within different parents could not be compared.
        const int top = card->mapTo(m_page, QPoint()).y();
        EXPECT_GT(top, above) << id.toStdString();
        above = top;
    }
}

// A card is made on one turn and shown (laid out, first painted) on the next, in the list and in
// the grid: made and shown in one pass, a card held the window past a frame.
TEST_F(MetricsPageScreenTest, ACardIsShownOnATurnAfterTheOneThatMadeIt)
{
    controller()->addGraph();
    std::vector<QString> ids;
    for (const auto &graph : controller()->graphConfigurations())
        ids.push_back(graph.id);
    ASSERT_EQ(ids.size(), 2U);
    for (const bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid" : "list");
        // Toggles only when the mode differs from the wanted one, whichever mode the controller is
        // in.
        if ((controller()->layoutMode() == GraphLayoutMode::Grid) != grid)
            controller()->toggleLayoutMode();
        // On the second round the old page is deleted with its window on the next line, so the
        // pointer is cleared first.
        m_page = nullptr;
        m_window = std::make_unique<QWidget>();
        m_window->resize(1440, 900);
        auto *layout = new QVBoxLayout(m_window.get());
        m_page = new MetricsPage(m_registry, m_window.get());
        layout->addWidget(m_page);
        m_window->show();
        // For each graph, whether its card was visible the first time the loop saw it.
        std::map<QString, bool> visibleWhenMade;
        const auto allShown = [&] {
            return std::ranges::all_of(ids, [&](const QString &id) {
                return m_page->card(id) && m_page->card(id)->isVisible();
            });
        };
        // Samples before each round of events, so a card made in one round is seen before the next
        // can show it. The limit of 500 ends the loop if a card stays hidden.
        for (int pass = 0; pass < 500 && !allShown(); ++pass) {
            for (const QString &id : ids) {
                if (m_page->card(id) && !visibleWhenMade.contains(id))
                    visibleWhenMade[id] = m_page->card(id)->isVisible();
            }
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(allShown());
        for (const QString &id : ids) {
            // A card made and shown in the same round is caught either way: it is recorded as
            // visible, or, if it was the last one missing, the loop ends without an entry for it.
            ASSERT_TRUE(visibleWhenMade.contains(id)) << id.toStdString();
            EXPECT_FALSE(visibleWhenMade[id]) << id.toStdString();
        }
    }
}

TEST_F(MetricsPageScreenTest, TheSaveDialogStaysOpenOnABlankNameAndSavesATrimmedOne)
{
    auto &page = open();
    // Not awaited: the test has to go on and use the dialog while it is open.
    runtime::fireAndForget(page.openSaveDialog());
    settleEvents();
    auto *field = m_window->findChild<kit::TavroloDenseTextField *>("metrics-save-name");
    ASSERT_NE(field, nullptr);
    auto *save = m_window->findChild<QWidget *>("metrics-save-confirm");
    ASSERT_NE(save, nullptr);
    field->setText("   ");
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    settleEvents();
    EXPECT_TRUE(m_views->views.empty());
    ASSERT_TRUE(shown(m_window.get(), "metrics-save-dialog"));

    field->setText("  Long rides ");
    // The same button as before can be clicked because the blank name left the dialog open.
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    runFor(400);
    ASSERT_EQ(m_views->views.size(), 1U);
    EXPECT_EQ(m_views->views.front().name, "Long rides");
    EXPECT_FALSE(shown(m_window.get(), "metrics-save-dialog"));
    EXPECT_EQ(shownToastText(m_window.get()), "View saved as Long rides");
    // The box names the view just saved, not "Select view".
    settleEvents();
    auto *dropdown = named<kit::DropdownButtonBase>(&page, "metrics-view-dropdown");
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->shownText(), "Long rides");
    EXPECT_TRUE(shown(&page, "metrics-update-view"));
}

TEST_F(MetricsPageScreenTest, AddingToADashboardNeedsOneAndAFailureKeepsTheDialogOpen)
{
    auto &page = open();
    const QString id = controller()->graphConfigurations().front().id;
    runtime::fireAndForget(page.openAddToDashboardDialog(id));
    runFor(100);
    EXPECT_EQ(shownToastText(m_window.get()), "No dashboards available");
    EXPECT_FALSE(shown(m_window.get(), "metrics-dashboard-dialog"));

    // The repository is filled after the first attempt, so the second one has to ask it again.
    m_dashboards->rows = {dashboardNamed("Training"), dashboardNamed("Sleep")};
    m_failAdds = true;
    runtime::fireAndForget(page.openAddToDashboardDialog(id));
    runFor(100);
    ASSERT_TRUE(shown(m_window.get(), "metrics-dashboard-dialog"));
    const auto choices = m_window->findChildren<QWidget *>("metrics-dashboard-choice");
    ASSERT_EQ(choices.size(), 2);
    // The choices do not stand in the order of the rows above: index 1 is Training and index 0 is
    // Sleep, as the message and the recorded name below show.
    QTest::mouseClick(choices[1], Qt::LeftButton, {}, choices[1]->rect().center());
    runFor(300);
    // The failure is told and the dialog stays for another choice.
    EXPECT_EQ(shownToastText(m_window.get()), "Dashboard Training not found");
    ASSERT_TRUE(shown(m_window.get(), "metrics-dashboard-dialog"));

    m_failAdds = false;
    // Still the button found before the failure, which works because the dialog was kept and not
    // built again.
    QTest::mouseClick(choices[0], Qt::LeftButton, {}, choices[0]->rect().center());
    runFor(300);
    EXPECT_EQ(m_addedTo, QStringList{"Sleep"});
    EXPECT_FALSE(shown(m_window.get(), "metrics-dashboard-dialog"));
    EXPECT_EQ(shownToastText(m_window.get()), "Added to dashboard");
}

TEST_F(MetricsPageScreenTest, TheAddToDashboardContentAddsToTheFirstDashboardUntilAnotherIsPicked)
{
    // Declared before the window, so it is destroyed after it: the callbacks hold a reference to
    // this list.
    std::vector<std::pair<QString, widget_spec::Json>> saved;
    const widget_spec::Json widget = {{"version", 2}, {"id", "w"}};
    QWidget window;
    window.resize(600, 400);
    window.show();
    auto *content = new AddWidgetToDashboardContent(
        widget,
        [&saved](const widget_spec::Json &map, const QString &name) {
            saved.emplace_back(name, map);
        },
        {"Home", "Rides"},
        false);
    kit::OverlayHost::of(&window)->open(content, {});
    settleEvents();
    // Nothing has been picked yet, so the first name in the list is the choice.
    EXPECT_EQ(content->chosenDashboard(), "Home");
    content->add();
    content = new AddWidgetToDashboardContent(
        widget,
        [&saved](const widget_spec::Json &map, const QString &name) {
            saved.emplace_back(name, map);
        },
        {"Home", "Rides"},
        true);
    kit::OverlayHost::of(&window)->open(content, {});
    content->choose("Rides");
    content->add();
    ASSERT_EQ(saved.size(), 2U);
    EXPECT_EQ(saved[0].first, "Home");
    EXPECT_EQ(saved[1].first, "Rides");
    EXPECT_EQ(saved[1].second, widget);
}

TEST_F(MetricsPageScreenTest, FinnishTextsAreShown)
{
    // Set before open(), so the page's texts are built in Finnish.
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    auto &page = open();
    auto *add = named<QAbstractButton>(&page, "metrics-add-graph");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), "Lisää kaavio");
    EXPECT_EQ(named<QAbstractButton>(&page, "metrics-save-view")->text(), "Tallenna näkymä");
}

TEST_F(MetricsPageScreenTest, TheGridBesideTheOpenChatHoldsTwoCardsARow)
{
    withChat();
    // In this test "page" is the controller; the widget is "screen", further down.
    auto page = controller();
    page->toggleLayoutMode();
    for (int i = 0; i < 3; ++i) {
        page->addGraph();
        // Copies of the configuration and its series: the change reaches the page through
        // saveVariables(), not by editing these.
        auto graph = page->graphConfigurations().back();
        auto series = graph.metrics;
        // Rounds 0 and 2 take training.tss and round 1 sleep.score, so neighbouring new graphs
        // differ.
        series.front().metric =
            i % 2 ? QStringLiteral("sleep.score") : QStringLiteral("training.tss");
        series.front().name = series.front().metric;
        awaitTask(page->saveVariables(graph.id, series));
    }
    // Set before the page exists, so it comes up with the panel already open.
    page->chatPanelVisible.set(true);
    for (const bool dark : {false, true}) {
        // Before open(), which takes the window's palette from the theme.
        m_theme->setDarkMode(dark);
        auto &screen = open();
        runFor(500);
        ASSERT_TRUE(shown(&screen, "metrics-assistant"));
        EXPECT_EQ(named(&screen, "metrics-chat-panel")->width(), 720);
        const auto cards = screen.findChildren<QWidget *>("metrics-grid-card");
        // The graph the page starts with and the three added above.
        ASSERT_EQ(cards.size(), 4);
        // The first two share a row and the third starts a lower one, so a row holds two cards.
        EXPECT_EQ(cards[0]->y(), cards[1]->y());
        EXPECT_LT(cards[0]->x(), cards[1]->x());
        EXPECT_GT(cards[2]->y(), cards[0]->y());
        tavrolo::testing::saveScreenshot(m_window->grab().toImage(),
                                         dark ? QStringLiteral("metrics_page_grid_dark.png")
                                              : QStringLiteral("metrics_page_grid.png"));
        // The first screen is taken down fully, its remaining events included, before the other
        // theme's window is made.
        m_page = nullptr;
        m_window.reset();
        settleEvents();
    }
}

} // namespace
} // namespace tavrolo::metrics_page
