/*
 * Runs a real LaneDashboardView in a window against a small owner. LaneHost keeps the state and
 * logs the callbacks it gets from the view; those that change the state hand it back through
 * setState, so a click travels from the view to the owner and back. The tests then read the log,
 * look widgets up by object name or type, and compare card pointers and counters to see what was
 * kept. Queued work has to be flushed before the results are read, unless a test expects a change
 * at once.
 */
#include "ui_kit/lanes/lane_dashboard_view.h"

#include "lane_fixtures.h"
#include "support/event_turns.h"
#include "support/themed_test.h"
#include "ui_kit/dashboard_cards/dashboard_widget_with_action_buttons.h"
#include "ui_kit/dashboard_cards/empty_dashboard_state.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/lanes/dashboard_lane_widget.h"
#include "ui_kit/lanes/lane_dashboard_widget_wrapper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::lanes {
namespace {

using testing::placedWidget;
using testing::placesOf;

/// The owner of a lane view in small: applies every callback to its own widget list and lanes,
/// records what was called and hands the view its new inputs, as the home page does.
class LaneHost
{
public:
    explicit LaneHost(LaneDashboardState initial, bool withCreator = true)
        : state(std::move(initial))
    {
        // At this width lanes stand side by side; tests that need stacked lanes shrink the view.
        window.resize(1280, 800);
        LaneDashboardCallbacks given = callbacks();
        if (!withCreator)
            given.aiWidgetCreatorBuilder = {};
        // The window is the parent and deletes the view, so the member is a plain pointer.
        view = new LaneDashboardView(std::move(given), &window);
        // The window has no layout, so the view keeps the size it is given here until a test
        // resizes it.
        view->resize(window.size());
        view->setState(state);
        window.show();
        flush();
    }

    // The lambdas capture this, so they must not be called after the host is gone. Those that
    // alter the state finish with apply(); the rest only log, so the state still holds an empty
    // section after its removal was requested.
    LaneDashboardCallbacks callbacks()
    {
        return {
            .widgetBuilder =
                [this](QWidget *, const widget_spec::TavroloWidgetSpecV2 &spec) {
                    // Counts the contents made, so a test can tell a card that was kept from one
                    // that was built again.
                    ++contentsBuilt;
                    auto *label = new QLabel(spec.id());
                    return static_cast<QWidget *>(label);
                },
            .onAddWidget =
                [this](int lane, int section, bool atTop) {
                    calls << QStringLiteral("addWidget %1 %2 %3").arg(lane).arg(section).arg(atTop);
                },
            .onAddEmptySection =
                [this](int lane) { calls << QStringLiteral("addSection %1").arg(lane); },
            .onAddEmptyLane =
                [this](std::optional<int> at) {
                    calls << (at ? QStringLiteral("addLane %1").arg(*at)
                                 : QStringLiteral("addLane"));
                    // Only a call with an index puts a lane into the state. Without one the call
                    // is logged and the unchanged state is applied again.
                    if (at)
                        state.emptyLaneIndices.insert(*at);
                    apply();
                },
            .onUpdateWidget =
                [this](const widget_spec::TavroloWidgetSpecV2 &spec) {
                    // The log holds the id and the place, as in "update b@0/0/0" for lane, section
                    // and position.
                    calls << QStringLiteral("update ") + placesOf({spec}).join(QString());
                    for (auto &widget : state.widgets) {
                        // Replacing the entry where it stands keeps the order of the list, and an
                        // unknown id changes nothing.
                        if (widget.id() == spec.id())
                            widget = spec;
                    }
                    // The view gets the state after each single update, so a move of two widgets
                    // also passes through the state between them.
                    apply();
                },
            .onRemoveWidget =
                [this](const QString &id) {
                    calls << QStringLiteral("remove ") + id;
                    std::erase_if(state.widgets, [&id](const auto &w) { return w.id() == id; });
                    apply();
                },
            .onRemoveEmptyLane =
                [this](int lane) { calls << QStringLiteral("removeEmptyLane %1").arg(lane); },
            .onRemoveEmptySection =
                [this](int lane, int section) {
                    calls << QStringLiteral("removeEmptySection %1 %2").arg(lane).arg(section);
                },
            .aiWidgetCreatorBuilder = [this](int lane, int section, bool inDialog) -> QWidget * {
                // The flag is logged as 0 or 1, so "creator 0 0 0" means lane 0, section 0, not in
                // a dialog.
                calls << QStringLiteral("creator %1 %2 %3").arg(lane).arg(section).arg(inDialog);
                return inDialog ? nullptr : new QLabel(QStringLiteral("Creator"));
            },
        };
    }

    // A test that edits the state directly has to call this before the view sees the change.
    void apply() { view->setState(state); }

    /// Runs queued events and the deletions of replaced pages.
    static void flush()
    {
        tavrolo::testing::settleEvents();
        // Processing events does not by itself delete objects passed to deleteLater when no event
        // loop is running. Without this line, lookups by name could still find widgets that were
        // already replaced.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Searches the whole tree below the window, hidden widgets included, and returns null when
    // there is no match. Tests use that null to prove that a control is gone.
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        return window.findChild<T *>(name);
    }

    // A failed assertion leaves only this method, not the calling test, which goes on with its
    // next line.
    void click(const QString &name) const
    {
        auto *button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
        flush();
    }

    /// The visible label showing exactly or containing the text.
    QLabel *label(const QString &text, const QWidget *root = nullptr) const
    {
        const QWidget *within = root ? root : &window;
        for (QLabel *candidate : within->findChildren<QLabel *>()) {
            // Visibility is judged relative to the root, so this also works for a card that was
            // never shown itself. Labels hidden inside the root are passed over.
            if (candidate->isVisibleTo(within) && candidate->text().contains(text))
                return candidate;
        }
        return nullptr;
    }

    LaneDashboardState state;
    QWidget window;
    LaneDashboardView *view = nullptr;
    QStringList calls;
    int contentsBuilt = 0;
};

using LaneDashboardViewTest = tavrolo::testing::ThemedTest;

TEST_F(LaneDashboardViewTest, NoLanesShowTheEmptyStateWithTheCreator)
{
    LaneHost host({});
    ASSERT_NE(host.view->findChild<dashboard_cards::EmptyDashboardState *>(), nullptr);
    // The creator of lane 0, section 0 stands alone in place of the title and buttons.
    EXPECT_NE(host.label(QStringLiteral("Creator")), nullptr);
    // Comparing the whole log also proves that the creator was built only once.
    EXPECT_EQ(host.calls, QStringList{"creator 0 0 0"});
    EXPECT_EQ(host.view->findChild<DashboardLaneWidget *>(), nullptr);
}

TEST_F(LaneDashboardViewTest, WithoutTheCreatorNoDescribeButtonAndTheEmptyStateAddsALane)
{
    LaneHost empty({}, false);
    EXPECT_NE(empty.find(QStringLiteral("addLaneButton")), nullptr);
    EXPECT_TRUE(empty.calls.isEmpty());

    // With a widget present and editing on, the manual button is still there without a creator,
    // while the describe button goes.
    LaneHost editing({.widgets = {placedWidget("a", 0, 0, 0)}, .isEditing = true}, false);
    EXPECT_NE(editing.find(QStringLiteral("addWidgetManually")), nullptr);
    EXPECT_EQ(editing.find(QStringLiteral("describeNewWidget")), nullptr);
}

TEST_F(LaneDashboardViewTest, AddLaneOnlySideBySideInEditMode)
{
    LaneHost host({.widgets = {placedWidget("a", 0, 0, 0)}, .isEditing = true});
    // This button passes no index, so the log entry has no number and the host's state gains no
    // lane.
    host.click(QStringLiteral("addLane"));
    EXPECT_EQ(host.calls.last(), QStringLiteral("addLane"));
    EXPECT_NE(host.find(QStringLiteral("Delete lane")), nullptr);
    EXPECT_NE(host.find(QStringLiteral("describeNewWidget")), nullptr);

    // Stacking takes away the controls for whole lanes and the describe button, but sections can
    // still be added and deleted.
    host.view->resize(500, 800);
    LaneHost::flush();
    EXPECT_TRUE(host.view->plan().stacked);
    EXPECT_EQ(host.find(QStringLiteral("addLane")), nullptr);
    EXPECT_EQ(host.find(QStringLiteral("Delete lane")), nullptr);
    EXPECT_EQ(host.find(QStringLiteral("describeNewWidget")), nullptr);
    EXPECT_NE(host.find(QStringLiteral("Delete section")), nullptr);
    EXPECT_NE(host.find(QStringLiteral("addSection")), nullptr);
}

TEST_F(LaneDashboardViewTest, ArrowMovesGoThroughTheOwnerAndKeepTheCards)
{
    LaneHost host(
        {.widgets = {placedWidget("a", 0, 0, 0), placedWidget("b", 0, 0, 1)}, .isEditing = true});
    // The pointer is kept so that the checks after the move can prove it is the same card and not
    // an equal new one.
    LaneDashboardWidgetWrapper *card = host.view->cardFor(QStringLiteral("a"));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->arrowBar(), nullptr);
    card->arrowBar()->press(LaneMoveKind::Right);
    LaneHost::flush();
    // Moving a to the right of the only lane first asks for a new lane 1. Then b moves up from
    // position 1 to 0 to close the gap, and a lands in the new lane last.
    EXPECT_EQ(host.calls, (QStringList{"addLane 1", "update b@0/0/0", "update a@1/0/0"}));
    EXPECT_EQ(host.view->cardFor(QStringLiteral("a")), card);
    // The counter runs from the start, so 2 means that the move made no further card.
    EXPECT_EQ(host.view->cardsMade(), 2);
    EXPECT_EQ(host.contentsBuilt, 2);
    EXPECT_EQ(host.view->plan().columns.size(), 2u);

    // Leaving edit mode removes the bars but keeps the cards.
    host.state.isEditing = false;
    host.apply();
    // There is no flush before this check, so the bar has to be gone as soon as the state is
    // applied.
    EXPECT_EQ(card->arrowBar(), nullptr);
    EXPECT_EQ(host.view->cardsMade(), 2);
    // Going narrow and then wide lays the lanes out again, which must move the existing cards and
    // not rebuild their contents.
    host.view->resize(700, 800);
    host.view->resize(1900, 800);
    LaneHost::flush();
    EXPECT_EQ(host.view->cardFor(QStringLiteral("a")), card);
    EXPECT_EQ(host.contentsBuilt, 2);
}

TEST_F(LaneDashboardViewTest, DeletingALaneAsksAndRemovesItsWidgets)
{
    // The lane has one section with three widgets and one empty section, which is why the dialog
    // speaks of 2 sections.
    LaneHost host({.widgets = {placedWidget("w1", 0, 0, 0),
                               placedWidget("w2", 0, 0, 1),
                               placedWidget("w3", 0, 0, 2)},
                   .emptySectionsByLane = {{0, {1}}},
                   .isEditing = true});
    auto *lane = host.view->findChild<DashboardLaneWidget *>();
    ASSERT_NE(lane, nullptr);
    // This only opens the question in the window's overlay. The widgets go when the destructive
    // button is clicked.
    lane->requestDelete();
    LaneHost::flush();
    kit::OverlayHost *overlay = kit::OverlayHost::of(&host.window);
    EXPECT_NE(host.label(QStringLiteral("remove all 2 sections and their widgets."), overlay),
              nullptr);
    auto *confirm = overlay->findChild<QAbstractButton *>(QStringLiteral("dialog-destructive"));
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    tavrolo::testing::settleEvents(20);
    LaneHost::flush();
    // Then the emptied dashboard shows its creator; nothing else was removed.
    EXPECT_EQ(host.calls, (QStringList{"remove w1", "remove w2", "remove w3", "creator 0 0 0"}));
}

TEST_F(LaneDashboardViewTest, AnEmptySectionGoesAtOnce)
{
    // Section numbers may have gaps: lane 0 has sections 0 and 4 here.
    LaneHost host({.widgets = {placedWidget("w1", 0, 0, 0)},
                   .emptySectionsByLane = {{0, {4}}},
                   .isEditing = true});
    // The object name carries the lane and then the section number.
    auto *section = host.find<DashboardSectionWidgetUI>(QStringLiteral("laneSection:0:4"));
    ASSERT_NE(section, nullptr);
    EXPECT_NE(host.label(QStringLiteral("No widgets in this section")), nullptr);
    section->requestDelete();
    LaneHost::flush();
    // The owner is called without any confirming click, unlike for a lane with widgets.
    EXPECT_EQ(host.calls, QStringList{"removeEmptySection 0 4"});
}

TEST_F(LaneDashboardViewTest, AnUnknownWidgetShowsTheErrorBox)
{
    LaneHost host({.widgets = {placedWidget("w1", 0, 0, 0)}, .isEditing = true});
    // A slot naming a widget no definition has: the host hands the view a stale list.
    LaneDashboardWidgetWrapper stale(QStringLiteral("w9"));
    // Building the context by hand lets the card be updated without a view. The callbacks are
    // still those of the host, so its log records what the card asks for.
    LaneBuildContext context{std::make_shared<const LaneDashboardCallbacks>(host.callbacks()),
                             std::make_shared<const Widgets>(host.state.widgets),
                             true,
                             false,
                             false,
                             484};
    stale.update({{QString(), QStringLiteral("w9"), LaneWidgetSize::Full, 0}, 0, 0}, context);
    EXPECT_NE(host.label(QStringLiteral("Widget not found: w9"), &stale), nullptr);
    // The card is not inside the host's window, so the host's own find and click would miss this
    // button.
    auto *remove = stale.findChild<QAbstractButton *>(QStringLiteral("removeMissingWidget"));
    ASSERT_NE(remove, nullptr);
    remove->click();
    // The host has no widget w9, so its list stays as it was and only the request is logged.
    EXPECT_EQ(host.calls.last(), QStringLiteral("remove w9"));
    // A card without a definition gets no arrow bar, even in edit mode.
    EXPECT_EQ(stale.arrowBar(), nullptr);

    context.isEditing = false;
    stale.update({{QString(), QStringLiteral("w9"), LaneWidgetSize::Full, 0}, 0, 0}, context);
    // The flush carries out pending deletions before the button is looked up again.
    LaneHost::flush();
    EXPECT_EQ(stale.findChild<QAbstractButton *>(QStringLiteral("removeMissingWidget")), nullptr);
}

TEST_F(LaneDashboardViewTest, NarrowStackedLanesWidenHalfChartsOutsideEditMode)
{
    LaneHost host(
        {.widgets = {placedWidget("chart", 0, 0, 0, 2), placedWidget("note", 0, 0, 1, 2, "note")}});
    // At this width a half-width chart is widened to a full row, while the note is not.
    host.view->resize(470, 800);
    LaneHost::flush();
    auto *chart = host.view->cardFor(QStringLiteral("chart"));
    auto *note = host.view->cardFor(QStringLiteral("note"));
    // The chart takes a row of its own; the note keeps its half.
    EXPECT_NEAR(note->width(), chart->width() / 2, 8);
    // Positions are mapped to the view because the two cards may have different parents, whose own
    // coordinates could not be compared.
    EXPECT_NE(chart->mapTo(host.view, QPoint()).y(), note->mapTo(host.view, QPoint()).y());

    // Edit mode shows the chart at its half width again, so both cards share one row and are
    // equally wide, give or take a pixel.
    host.state.isEditing = true;
    host.apply();
    LaneHost::flush();
    EXPECT_EQ(chart->mapTo(host.view, QPoint()).y(), note->mapTo(host.view, QPoint()).y());
    EXPECT_NEAR(chart->width(), note->width(), 1);
}

} // namespace
} // namespace tavrolo::lanes
