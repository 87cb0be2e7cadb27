/*
 * Tests the multi-session graph from its menus to the painted widget, all fed by one provider that
 * the fixture owns. Menu entries carry actions that change the provider, and the tests then look
 * at the provider, at freshly built menus or at the child widgets, which they find by type or
 * object name. Widgets catch up through the event loop, so events are settled between a change and
 * a check on the widget tree. The last two tests save screenshots in both themes and depend on
 * real waiting time for the chart animation.
 */
#include "runtime/rx.h"
#include "runtime/service_registry.h"
#include "screens/training/charts/multi_session_graph_menus.h"
#include "screens/training/charts/training_multi_session_graph.h"
#include "screens/training/charts/training_multi_session_graph_body.h"
#include "screens/training/charts/training_multi_session_graph_provider.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/cross_fade_switcher.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::training_charts {
namespace {

using Json = nlohmann::ordered_json;
using Side = TrainingGraphYAxisSide;

/// A ride of `minutes` at 10 s samples starting at `hour`: heart rate and power that wander.
Json rideOf(const char *id, int hour, int minutes, double phase)
{
    // The type is set here as well, so these sessions count as cycling ones.
    Json session = {{"id", id}, {"training.integration", "garmin"}, {"training.type", "cycling"}};
    Json hr = Json::array();
    Json power = Json::array();
    const auto start = common::DateTime::local(2024, 6, 3, hour, 0).millisecondsSinceEpoch();
    // Six samples a minute: 10 minutes give 60 samples, the last one 590 s after the start. A ride
    // therefore has no sample at its full length.
    for (int i = 0; i < minutes * 6; ++i) {
        const auto time = std::to_string(start + i * 10'000LL);
        // The last term lets the heart rate drift upwards, by almost 2 over 10 minutes (59 / 30).
        // The phase shifts the waves, so that rides with different phases do not lie on top of
        // each other.
        hr.push_back({{"time", time}, {"value", 128 + 18 * std::sin(i / 40.0 + phase) + i / 30.0}});
        power.push_back({{"time", time}, {"value", 210 + 45 * std::sin(i / 11.0 + phase)}});
    }
    session["garmin.training.hr_samples"] = hr;
    session["garmin.training.power_samples"] = power;
    return session;
}

// Finds a menu entry by its visible label. The label has to be in the list, and the result refers
// into that list, so the list must outlive it.
const kit::TavroloMenuItem &entry(const std::vector<kit::TavroloMenuItem> &items,
                                  const QString &label)
{
    const auto it = std::find_if(
        items.begin(), items.end(), [&](const auto &each) { return each.label == label; });
    EXPECT_NE(it, items.end()) << label.toStdString();
    return *it;
}

class MultiSessionGraphTest : public gallery::ThemedGalleryTest
{
protected:
    // Declared before the provider, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    runtime::ServiceRegistry registry;
    TrainingMultiSessionGraphProvider provider{registry};

    void initialize(std::vector<Json> sessions)
    {
        provider.initialize(std::move(sessions), std::nullopt);
        // Settles the notifications of the change, so that a later check does not mix them with
        // those of its own step.
        tavrolo::testing::settleEvents();
    }

    // Builds the menus anew from the provider's present state. A bar that was fetched earlier
    // keeps its old check marks.
    std::vector<kit::TavroloMenubarMenu> menus() { return multiSessionGraphMenus(provider); }

    /// The graph on a page of the theme's background, light then dark, after `prepare` and the
    /// 150 ms data animation, saved side by side.
    void shootInLightAndDark(QSize size,
                             const char *name,
                             const std::function<void(TrainingMultiSessionGraph &)> &prepare)
    {
        tavrolo::testing::settleEvents();
        const QString path = shootInBothThemes(QString::fromLatin1(name), [&](QImage &shot) {
            QWidget page;
            page.setAutoFillBackground(true);
            QPalette palette = page.palette();
            // Read inside the callback, which runs once per theme, so that each shot gets the
            // background of the theme then in force.
            palette.setColor(QPalette::Window, kit::ThemeService::current().app.pageBackground);
            page.setPalette(palette);
            // The page owns the graph and sits on the stack, so both go away at the end of each
            // shot.
            auto *graph = new TrainingMultiSessionGraph(provider, {}, &page);
            page.resize(size);
            graph->resize(size);
            page.show();
            tavrolo::testing::settleEvents();
            // Runs only after the page is shown and events are settled, because the preparations
            // look for child widgets of the graph.
            prepare(*graph);
            QTest::qWait(200);
            shot = page.grab().toImage();
        });
        EXPECT_FALSE(path.isEmpty());
    }
};

TEST_F(MultiSessionGraphTest, MenusFollowTheProvider)
{
    initialize({rideOf("a", 9, 10, 0)});
    auto bar = menus();
    ASSERT_EQ(bar.size(), 4U);
    EXPECT_EQ(bar[0].title, QStringLiteral("X-Axis"));
    // The first entry of the X-Axis menu is the ticked one as long as no other mode has been
    // chosen.
    EXPECT_TRUE(bar[0].items[0].checked);
    EXPECT_TRUE(bar[3].items.empty()); // one session: nothing under "Options"
    // With hr preselected, power starts out unselected, which its submenu shows as "None".
    const auto &power = entry(bar[1].items, QStringLiteral("Power"));
    EXPECT_FALSE(power.checked);
    EXPECT_TRUE(entry(power.subItems, QStringLiteral("None")).checked);

    // "None" on an unselected variable does nothing; "Right" selects it on the right axis.
    entry(power.subItems, QStringLiteral("None")).action();
    EXPECT_FALSE(provider.selectedVariables().contains(QStringLiteral("power")));
    entry(power.subItems, QStringLiteral("Right")).action();
    EXPECT_EQ(provider.selectedVariables(),
              (QStringList{QStringLiteral("hr"), QStringLiteral("power")}));
    EXPECT_EQ(provider.variableAxisSides().value(QStringLiteral("power")), Side::Right);

    // The menus are fetched again because the old bar still shows power as unselected.
    bar = menus();
    EXPECT_TRUE(
        entry(entry(bar[1].items, QStringLiteral("Power")).subItems, QStringLiteral("Right"))
            .checked);
    // Choosing the layout that is already active must not rebuild anything, so the generation
    // stays put.
    const int generation = provider.generation();
    entry(bar[2].items, QStringLiteral("Single Graph")).action();
    EXPECT_EQ(provider.generation(), generation);
    entry(bar[2].items, QStringLiteral("Multiple Graphs")).action();
    EXPECT_TRUE(provider.showMultipleGraphs());

    initialize({rideOf("a", 9, 10, 0), rideOf("b", 9, 10, 1)});
    // The second session brings one entry under "Options". The overflow menu has its averages
    // entry at the end.
    EXPECT_EQ(menus()[3].items.size(), 1U);
    EXPECT_EQ(multiSessionOverflowEntries(provider).back().label, QStringLiteral("Show Averages"));
}

/// A store of one session script.
class OneScript final : public training::AbstractCustomScriptRepository
{
public:
    // Finishes without suspending. The class leaves the base's watchScripts as it is, so no change
    // stream is driven here.
    QCoro::Task<std::vector<training::CustomTavroloScript>> getScripts() override
    {
        co_return std::vector<training::CustomTavroloScript>{
            {QStringLiteral("1"), QStringLiteral("effort"), training::ScriptType::Session, {}}};
    }
};

TEST_F(MultiSessionGraphTest, SessionScriptsAreOfferedAfterTheStandardVariables)
{
    registry.put<training::AbstractCustomScriptRepository>(std::make_shared<OneScript>());
    // A provider of its own, made after the store is registered; the fixture's provider already
    // exists by then.
    TrainingMultiSessionGraphProvider withScripts(registry);
    withScripts.initialize({rideOf("a", 9, 10, 0)}, std::nullopt);
    tavrolo::testing::settleEvents();
    // Builds the menus on each call, so the later use sees the state after the selection has
    // changed.
    auto labels = [&] {
        QStringList result;
        const auto menus = multiSessionGraphMenus(withScripts);
        for (const auto &each : menus[1].items)
            result << each.label;
        return result;
    };
    EXPECT_EQ(
        labels(),
        (QStringList{QStringLiteral("Hr"), QStringLiteral("Power"), QStringLiteral("Effort")}));
    // A copy, not a reference: the menus are a temporary that is gone at the end of this
    // statement, and the next line still needs the entry.
    const auto effort = multiSessionGraphMenus(withScripts)[1].items[2];
    entry(effort.subItems, QStringLiteral("Left")).action();
    // The provider keeps the raw name "effort", while the menu shows it capitalised.
    EXPECT_TRUE(withScripts.selectedVariables().contains(QStringLiteral("effort")));
    EXPECT_EQ(labels().size(), 3);
}

TEST_F(MultiSessionGraphTest, NoVariablesAtAll)
{
    // The session has an id and an integration but no sample list, so there is nothing to offer
    // but a disabled placeholder.
    initialize({{{"id", "x"}, {"training.integration", "garmin"}}});
    const auto variables = menus()[1].items;
    ASSERT_EQ(variables.size(), 1U);
    EXPECT_EQ(variables[0].label, QStringLiteral("No variables available"));
    EXPECT_FALSE(variables[0].enabled);
}

TEST_F(MultiSessionGraphTest, ToolbarFormAndEmptyStates)
{
    // Created before any session is set, so the first label found is the one for the empty graph.
    TrainingMultiSessionGraph graph(provider);
    graph.resize(600, 400);
    graph.show();
    EXPECT_TRUE(graph.findChild<QLabel *>()->text() == QStringLiteral("No sessions to display."));

    initialize({rideOf("a", 9, 10, 0)});
    // The object name is made of the x-axis mode and the selected variable; a change to either
    // naming scheme breaks this lookup.
    EXPECT_TRUE(graph.findChild<TrainingMultiSessionGraphBody *>(
        QStringLiteral("multi_session_chart_TrainingGraphXAxisDisplayMode.timeFromStart_hr")));
    // 536 is the narrowest width that still shows the menubar; one pixel less switches to the
    // other toolbar form.
    for (const auto &[width, menubar] : {std::pair{536, true}, std::pair{535, false}}) {
        graph.resize(width, 400);
        tavrolo::testing::settleEvents();
        EXPECT_EQ(graph.showsMenubar(), menubar) << width;
    }

    // hr is the only selected variable, so this toggle empties the selection.
    provider.toggleVariable(QStringLiteral("hr"));
    tavrolo::testing::settleEvents();
    auto *empty = graph.findChild<QLabel *>(QStringLiteral("empty_state"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(), QStringLiteral("Select variables to display."));

    // New sessions without the selected variable keep the selection and say so.
    provider.toggleVariable(QStringLiteral("power"));
    // Power is selected but the new session has only hr. The graph reports missing data and does
    // not fall back to hr.
    initialize({{{"id", "x"},
                 {"training.integration", "garmin"},
                 {"garmin.training.hr_samples",
                  Json::array({{{"time", "1717398000000"}, {"value", 1}}})}}});
    EXPECT_TRUE(graph.findChild<QLabel *>(QStringLiteral("no_data_state")));

    // Power is still selected from before, so adding hr gives two charts in the scroll area.
    initialize({rideOf("a", 9, 10, 0), rideOf("b", 9, 10, 1)});
    provider.toggleMultipleGraphs();
    provider.toggleVariable(QStringLiteral("hr"));
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(graph.findChild<QScrollArea *>(QStringLiteral("multi_graph_scroll")));
    EXPECT_TRUE(graph.findChild<TrainingMultiSessionGraphBody *>(
        QStringLiteral("chart_hr_TrainingGraphXAxisDisplayMode.timeFromStart")));
}

TEST_F(MultiSessionGraphTest, OnlyALayoutChangeCrossFades)
{
    initialize({rideOf("a", 9, 10, 0), rideOf("b", 9, 10, 1)});
    TrainingMultiSessionGraph graph(provider);
    graph.resize(700, 400);
    graph.show();
    tavrolo::testing::settleEvents();
    auto *switcher = graph.findChild<kit::CrossFadeSwitcher *>();
    ASSERT_TRUE(switcher);
    // A further variable changes the chart's content but not the layout, so the switcher stays
    // still.
    provider.toggleVariable(QStringLiteral("power"));
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(switcher->isFading());
    provider.toggleMultipleGraphs();
    // Settling must not last as long as the fade, since the next check expects to find it under
    // way.
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(switcher->isFading());
}

TEST_F(MultiSessionGraphTest, HoverReachesTheWorkbenchAndFollowsTheMap)
{
    initialize({rideOf("a", 9, 10, 0), rideOf("b", 14, 10, 1)});
    // These three are declared before the graph, which holds references or a pointer to them, so
    // they are destroyed after it.
    QStringList heard;
    int ends = 0;
    runtime::Rx<std::optional<common::DateTime>> mapHover;
    TrainingMultiSessionGraph graph(
        provider,
        {.hover = {.onHover =
                       [&](const QString &id, const common::DateTime &time) {
                           heard << id + u' ' + QString::number(time.millisecondsSinceEpoch());
                       },
                   .onHoverEnd = [&] { ++ends; }},
         .hoverPosition = &mapHover});
    graph.resize(700, 400);
    graph.show();
    auto *body = graph.findChild<TrainingMultiSessionGraphBody *>();
    ASSERT_TRUE(body);
    // The x value is in seconds from the start: 120 is 9:02 for ride a. Ride b has a sample at the
    // same x, yet only one instant is reported, that of the first session.
    body->hoverController().showAtX(120);
    const auto twoMinutesIn = common::DateTime::local(2024, 6, 3, 9, 2).millisecondsSinceEpoch();
    EXPECT_EQ(heard, QStringList{QStringLiteral("a ") + QString::number(twoMinutesIn)});

    // The map's instant, from the first session's start, moves the line without an echo.
    mapHover.set(common::DateTime::local(2024, 6, 3, 9, 5, 0));
    // 9:05 minus the 9:00 start of the first ride is 300 s.
    EXPECT_EQ(body->hoverController().hoveredX(), 300.0);
    EXPECT_EQ(heard.size(), 1);
    QEvent leave(QEvent::Leave);
    // The event is sent straight to the body, so the test does not depend on a real pointer.
    QCoreApplication::sendEvent(body, &leave);
    EXPECT_EQ(ends, 1);
}

TEST_F(MultiSessionGraphTest, ThreeRidesInLightAndDark)
{
    initialize({rideOf("a", 9, 40, 0), rideOf("b", 14, 36, 1.2), rideOf("c", 17, 44, 2.5)});
    provider.toggleVariable(QStringLiteral("power"));
    // Power gets the right axis because its values, about 165 to 255, lie well above the heart
    // rates.
    provider.setVariableAxisSide(QStringLiteral("power"), Side::Right);
    provider.toggleShowAverages();
    shootInLightAndDark(
        QSize(900, 520), "multi_session_graph.png", [](TrainingMultiSessionGraph &graph) {
            auto *body = graph.findChild<TrainingMultiSessionGraphBody *>();
            // ASSERT leaves only this lambda, so the shot is still taken when the body is missing.
            ASSERT_TRUE(body);
            // 1200 s are 20 minutes, which lies inside all three rides; the shortest lasts 36.
            body->hoverController().showAtX(1200);
        });
}

TEST_F(MultiSessionGraphTest, OneChartPerVariableUnderMoreInLightAndDark)
{
    initialize({rideOf("a", 9, 30, 0), rideOf("b", 14, 26, 1.2)});
    provider.toggleVariable(QStringLiteral("power"));
    provider.toggleMultipleGraphs();
    provider.toggleShowAverages();
    shootInLightAndDark(
        QSize(480, 640),
        "multi_session_graph_per_variable.png",
        [](TrainingMultiSessionGraph &graph) { EXPECT_FALSE(graph.showsMenubar()); });
}

} // namespace
} // namespace tavrolo::training_charts
