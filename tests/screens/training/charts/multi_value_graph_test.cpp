/*
 * Drives the session graph widgets from session samples to what is on screen. A graph reads its
 * samples or a prepared chart, fills the settings notifier with the available metrics and a first
 * selection, and draws stacked rows or one chart from them. The settings and selection notifiers
 * are shared between test and graph, so a test changes them, lets pending events run, and then
 * looks for child widgets by object name. Stacked rows, the snapshot view and the wrapper that
 * loads the settings first are also tested on their own.
 */
#include "chart_hover_test.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "features/training/providers/training_charts_sync_service.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/chart_hover_bus_service.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/metric_chart_row.h"
#include "screens/training/charts/prepared_session_chart.h"
#include "screens/training/charts/samples_graph_notifier.h"
#include "screens/training/charts/session_explorer_state.h"
#include "screens/training/charts/training_multi_value_graph.h"
#include "screens/training/charts/training_multi_value_graph_with_settings.h"
#include "screens/training/charts/training_multi_value_multi_graph.h"
#include "screens/training/charts/training_session_samples_graph.h"
#include "session_chart_fixtures.h"
#include "support/event_turns.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using testing::atSecond;
using testing::LapSamples;
using testing::sessionOf;

using testing::everyMinute;
using testing::tenLocal;

// A ten-minute run with five metrics, each given a start value and a step per minute; heart rate
// goes 120, 125, 130 and so on.
training::TrainingSession runningSession()
{
    auto session = sessionOf({{LapSamples{.start = tenLocal,
                                          .end = tenLocal + 600,
                                          .hr = everyMinute(120, 5),
                                          .speed = everyMinute(3, 0.1),
                                          .pace = everyMinute(300, -2),
                                          .altitude = everyMinute(100, 1),
                                          .cadence = everyMinute(170, 1)}}});
    auto fields = session.fields();
    // The session starts at 09:58, two minutes before its first sample. This lets the tests tell
    // titles built from the session start from spans built from the samples.
    fields.startTime = atSecond(tenLocal - 120);
    return training::TrainingSession(std::move(fields));
}

// Holds the notifiers that graph and test share. Members are destroyed in reverse order, so opened
// detail views go before the notifiers.
class MultiValueGraphTest : public testing::ChartHoverTest<>
{
protected:
    std::unique_ptr<TrainingMultiValueGraph>
    makeGraph(training::TrainingSession session,
              std::shared_ptr<const PreparedSessionChart> prepared = nullptr)
    {
        auto graph = std::make_unique<TrainingMultiValueGraph>(
            MultiValueGraphInputs{.session = std::move(session),
                                  .prepared = std::move(prepared),
                                  .sessionId = QStringLiteral("session"),
                                  .openDetailView =
                                      [this](QWidget *view, const QString &title) {
                                          // The callback receives a raw widget pointer, and the
                                          // unique_ptr in m_opened takes ownership of it.
                                          m_opened.emplace_back(view, title);
                                      }},
            m_settings,
            m_selection,
            m_registry);
        graph->resize(800, 600);
        tavrolo::testing::settleEvents();
        return graph;
    }

    // Goes through a whole selection in the order start, update, end, and then lets the graph
    // react before the test looks at it.
    void select(std::int64_t fromSecond, std::int64_t toSecond)
    {
        m_selection.startSelection(atSecond(fromSecond));
        m_selection.updateSelection(atSecond(toSecond));
        m_selection.endSelection();
        tavrolo::testing::settleEvents();
    }

    // Clicks the child with this object name. If it is missing, the ASSERT leaves this helper but
    // the calling test continues.
    static void press(QWidget &root, const char *name)
    {
        auto *button = root.findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        tavrolo::testing::settleEvents();
    }

    // Starts without metrics; the graph under test fills them in from its samples.
    GraphSettingsNotifier m_settings{{}};
    training_notifiers::SessionSelectionNotifier m_selection;
    std::vector<std::pair<std::unique_ptr<QWidget>, QString>> m_opened;
};

/// Records the spans it is told; throws on the end when asked to.
class RecordingExplorer final : public SessionExplorerState
{
public:
    void setSessionStartTime(const QString &sessionId, common::DateTime time) override
    {
        starts.emplace_back(sessionId, time);
    }

    void setSessionEndTime(const QString &sessionId, common::DateTime time) override
    {
        // Thrown before anything is recorded, so a failing end leaves the list of ends as it was.
        if (failEnd)
            throw std::runtime_error("explorer gone");
        ends.emplace_back(sessionId, time);
    }

    bool failEnd = false;
    std::vector<std::pair<QString, common::DateTime>> starts;
    std::vector<std::pair<QString, common::DateTime>> ends;
};

TEST_F(MultiValueGraphTest, TheExplorerLearnsTheSpanOfTheSamplesAndItsFailureChangesNothing)
{
    auto explorer = std::make_shared<RecordingExplorer>();
    // Registered before the graph is made, so that the graph can find it during set-up.
    m_registry.put<SessionExplorerState>(explorer);
    const auto graph = makeGraph(runningSession());
    ASSERT_EQ(explorer->starts.size(), 1U);
    // The span begins at the first sample at 10:00, not at the session start of 09:58.
    EXPECT_EQ(explorer->starts[0], std::make_pair(QStringLiteral("session"), atSecond(tenLocal)));
    ASSERT_EQ(explorer->ends.size(), 1U);
    EXPECT_EQ(explorer->ends[0].second, atSecond(tenLocal + 600));

    explorer->failEnd = true;
    // A fresh notifier is needed: m_settings was already filled by the first graph, so five
    // metrics there would prove nothing about the failing one.
    GraphSettingsNotifier fresh{{}};
    TrainingMultiValueGraph failing({.session = runningSession(), .sessionId = QStringLiteral("b")},
                                    fresh,
                                    m_selection,
                                    m_registry);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(fresh.availableMetrics().size(), 5) << "set-up went on after the explorer threw";
    m_registry.remove<SessionExplorerState>();
}

TEST_F(MultiValueGraphTest, ARunStartsWithHeartRateAndSpeedSpeedOnTheRight)
{
    const auto graph = makeGraph(runningSession());
    EXPECT_EQ(m_settings.availableMetrics(),
              (QStringList{"hr", "speed", "pace", "cadence", "altitude"}));
    EXPECT_EQ(m_settings.unselectedMetrics(), (QStringList{"pace", "cadence", "altitude"}));
    EXPECT_EQ(graph->variableAxisSides().value(testing::speed), YAxisSide::Right);
    // Stacked on a scrolling page: two rows of 200.
    auto *stacked = qobject_cast<TrainingMultiValueMultiGraph *>(
        graph->chart()->findChild<TrainingMultiValueMultiGraph *>());
    ASSERT_NE(stacked, nullptr);
    EXPECT_EQ(stacked->rows().size(), 2U);
    // Two stacked rows of 200 and the fixed height of a single chart both come to 400, so
    // switching the mode must leave the height unchanged.
    EXPECT_EQ(graph->chartArea()->height(), 400);
    m_settings.toggleMultipleGraphs(false);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(graph->chartArea()->height(), 400);
}

// The samples are worked out before the graph is built: it takes its variables, rows and series
// from the prepared chart, and never from the session's samples.
TEST_F(MultiValueGraphTest, ThePreparedChartIsDrawnAsGivenWithoutTheSessionsSamples)
{
    // Differs from the session on purpose: two metrics and 90 seconds of samples against five
    // metrics and ten minutes. A graph that read the session would show other metrics and other
    // points.
    const auto prepared = std::make_shared<const PreparedSessionChart>(prepareSessionChart(
        sessionOf({{LapSamples{.start = tenLocal,
                               .end = tenLocal + 120,
                               .hr = {{tenLocal, 100}, {tenLocal + 30, 104}, {tenLocal + 90, 99}},
                               .speed = {{tenLocal + 30, 2.0}}}}})));
    const auto graph = makeGraph(runningSession(), prepared);
    graph->show();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(m_settings.availableMetrics(), prepared->available);
    auto *stacked = graph->chart()->findChild<TrainingMultiValueMultiGraph *>();
    ASSERT_NE(stacked, nullptr);
    ASSERT_EQ(stacked->rows().size(), 2U);
    for (MetricChartRow *row : stacked->rows()) {
        SCOPED_TRACE(row->variable().toStdString());
        // The row's key is turned back into the enum value, which is the index into the prepared
        // spots.
        const auto variable = chartVariableFromKey(row->variable());
        ASSERT_TRUE(variable);
        ASSERT_NE(row->canvas(), nullptr);
        ASSERT_EQ(row->canvas()->data().lineSeries.size(), 1U);
        EXPECT_EQ(row->canvas()->data().lineSeries.front().spots,
                  prepared->spots[static_cast<std::size_t>(*variable)]);
        // All rows share the x values of the whole chart, even where a metric has fewer points:
        // speed has one spot here and heart rate three.
        EXPECT_EQ(row->hoverController().xValues(), prepared->xValues);
    }
    // Zoomed within the prepared rows' span, not the session's ten minutes.
    graph->zoomIn();
    // The range must exist after zooming in; its upper data limit is the last prepared row.
    ASSERT_TRUE(graph->xRange());
    EXPECT_EQ(graph->xRange()->dataMaxX(), prepared->rows->back().x());
}

// The first selection is the graph's from its first drawing: no chart of every variable is
// built before it.
TEST_F(MultiValueGraphTest, TheFirstDrawingShowsTheFirstSelection)
{
    m_settings.setAvailableMetrics({"hr", "speed", "pace", "cadence", "altitude"});
    // Built directly and not through makeGraph, and no events run before the checks. The two rows
    // must therefore come from the constructor itself.
    const TrainingMultiValueGraph graph(
        MultiValueGraphInputs{.session = runningSession()}, m_settings, m_selection, m_registry);
    auto *stacked = graph.chart()->findChild<TrainingMultiValueMultiGraph *>();
    ASSERT_NE(stacked, nullptr);
    ASSERT_EQ(stacked->rows().size(), 2U);
    EXPECT_EQ(stacked->rows()[0]->variable(), testing::hr);
    EXPECT_EQ(stacked->rows()[1]->variable(), testing::speed);
}

TEST_F(MultiValueGraphTest, ARideWithPowerAndCadenceOnlyStartsWithNothingShown)
{
    const auto graph =
        makeGraph(sessionOf({{LapSamples{.power = {{0, 200}, {60, 210}}, .cadence = {{0, 90}}}}}));
    EXPECT_EQ(m_settings.unselectedMetrics(), (QStringList{"power", "cadence"}));
    EXPECT_TRUE(graph->variableAxisSides().isEmpty());
    // Nothing is visible, yet the area keeps the height of one row and does not collapse to zero.
    EXPECT_EQ(graph->chartArea()->height(), 200);
}

TEST_F(MultiValueGraphTest, ASelectionShowsItsSnapshotWithoutTheBoundarySamples)
{
    const auto graph = makeGraph(runningSession());
    EXPECT_EQ(graph->findChild<QWidget *>(QStringLiteral("snapshotCard")), nullptr);
    // The title shows the chosen bounds, 10:00 to 10:05, while the statistics leave out the
    // samples lying exactly on them. With the bounds included the minimum would be 120 and the
    // maximum 145.
    select(tenLocal, tenLocal + 300);
    auto *title = graph->findChild<QLabel *>(QStringLiteral("snapshotTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Snapshot - 10:00:00 to 10:05:00"));
    // Samples at 10:01 to 10:04 only: heart rate 125 to 140.
    auto *minHr = graph->findChild<QWidget *>(QStringLiteral("statistic_Min HR"));
    ASSERT_NE(minHr, nullptr);
    // The first label inside a statistic widget holds its value.
    EXPECT_EQ(minHr->findChildren<QLabel *>().front()->text(), QStringLiteral("125"));
    auto *maxHr = graph->findChild<QWidget *>(QStringLiteral("statistic_Max HR"));
    EXPECT_EQ(maxHr->findChildren<QLabel *>().front()->text(), QStringLiteral("140"));
    EXPECT_NE(graph->findChild<QWidget *>(QStringLiteral("selectionActions")), nullptr);
}

TEST_F(MultiValueGraphTest, ViewInDetailOpensTheWindowAndClearsTheSelection)
{
    const auto graph = makeGraph(runningSession());
    select(tenLocal, tenLocal + 300);
    press(*graph, "snapshotOpenInDetailView");
    ASSERT_EQ(m_opened.size(), 1U);
    // Opening the detail view from the snapshot card keeps the selection. The viewInDetail button
    // below opens a view as well but also clears the selection, which takes away the card and the
    // action buttons.
    EXPECT_TRUE(m_selection.hasSelection());

    press(*graph, "viewInDetail");
    ASSERT_EQ(m_opened.size(), 2U);
    EXPECT_EQ(m_opened[1].second, QStringLiteral("Snapshot 09:58 - Running"));
    EXPECT_FALSE(m_selection.hasSelection());
    EXPECT_EQ(graph->findChild<QWidget *>(QStringLiteral("snapshotCard")), nullptr);
    EXPECT_EQ(graph->findChild<QWidget *>(QStringLiteral("selectionActions")), nullptr);
}

TEST_F(MultiValueGraphTest, ASelectionWithoutRowsOpensNothing)
{
    const auto graph = makeGraph(runningSession());
    // Samples lie on full minutes, so the span from second 1 to 59 holds none. No snapshot card
    // appears, but the viewInDetail button does, and pressing it opens nothing and still clears
    // the selection.
    select(tenLocal + 1, tenLocal + 59);
    EXPECT_EQ(graph->findChild<QWidget *>(QStringLiteral("snapshotCard")), nullptr);
    press(*graph, "viewInDetail");
    EXPECT_TRUE(m_opened.empty());
    EXPECT_FALSE(m_selection.hasSelection());
}

TEST_F(MultiValueGraphTest, ASessionWithoutSamplesShowsNoChartData)
{
    for (const bool finnish : {false, true}) {
        // The language has to be set before the graph is built, as the text is read from the
        // finished label.
        l10n::L10n::setActive(finnish ? l10n::AppLocalizations::finnish()
                                      : l10n::AppLocalizations::english());
        const auto graph = makeGraph(sessionOf({}));
        // Without data, chart() is itself a label and not a container with rows.
        auto *text = qobject_cast<QLabel *>(graph->chart());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(),
                  finnish ? QStringLiteral("Ei kaaviotietoja") : QStringLiteral("No chart data"));
        EXPECT_TRUE(m_settings.availableMetrics().isEmpty());
    }
    // Restores the default language, which is global and would otherwise carry over into later
    // tests.
    l10n::L10n::setActive(std::nullopt);
}

TEST_F(MultiValueGraphTest, StackedRowsRegisterOneIdEachAndLeaveTogether)
{
    auto sync = std::make_shared<training_providers::TrainingChartsSyncService>(
        m_registry, atSecond(0), atSecond(600));
    // Power is listed although the session has no power samples, to cover a row without values.
    GraphSettingsNotifier settings({testing::hr, testing::speed, testing::power});
    const auto session =
        sessionOf({{LapSamples{.hr = {{0, 140}, {60, 141}}, .speed = {{0, 3}, {60, 3.5}}}}});
    auto stacked = std::make_unique<TrainingMultiValueMultiGraph>(
        MultiValueChartInputs{.rows = prepareChartData(session),
                              .startTime = atSecond(0),
                              .session = session,
                              .visibleVariables = {testing::hr, testing::speed, testing::power},
                              .chartsSyncService = sync,
                              .syncChartId = QStringLiteral("P_multi")},
        settings,
        m_registry);
    stacked->resize(600, 600);
    stacked->show();
    // Each id is the given chart id, an underscore and the metric key. The power row registers
    // too, even with nothing to draw.
    EXPECT_EQ(sync->registeredChartIds(),
              (QStringList{"P_multi_hr", "P_multi_speed", "P_multi_power"}));
    const auto &rows = stacked->rows();
    ASSERT_EQ(rows.size(), 3U);
    // The height of 600 is split evenly over three rows, which gives 200 each.
    EXPECT_EQ(rows[0]->geometry(), QRect(0, 0, 600, 200));
    ASSERT_NE(rows[0]->canvas(), nullptr);
    // The values 140 and 141 are widened by 5.5 on both sides: 140 - 5.5 = 134.5 and 141 + 5.5 =
    // 146.5.
    EXPECT_DOUBLE_EQ(rows[0]->canvas()->data().minY, 134.5);
    EXPECT_DOUBLE_EQ(rows[0]->canvas()->data().maxY, 146.5);
    // No power values: the row shows its key.
    EXPECT_EQ(rows[2]->canvas(), nullptr);
    EXPECT_EQ(rows[2]->findChild<QLabel *>()->text(), testing::power);

    // The threshold belongs to hr and lies within the axis range of that row. The row follows the
    // notifier at once, without events being run in between.
    settings.addThresholdLine({.id = QStringLiteral("1"), .value = 140.5, .variable = testing::hr});
    EXPECT_EQ(rows[0]->canvas()->data().extraLines.size(), 1U);
    settings.toggleThresholdLines(false);
    EXPECT_TRUE(rows[0]->canvas()->data().extraLines.empty());

    EXPECT_EQ(m_bus->subscribers().size(), 3U);
    // Destroying the stack must take all three rows, including the empty one, off the hover bus.
    stacked.reset();
    EXPECT_TRUE(m_bus->subscribers().empty());
}

TEST(SamplesGraph, UntickingAVariableDropsItsStatisticsAndDurationIsTheWindow)
{
    const auto rows = std::make_shared<const ChartRows>(buildChartRows(sessionOf(
        {{LapSamples{.hr = {{60, 120}, {120, 130}}, .altitude = {{60, 10}, {120, 12}}}}})));
    TrainingSessionSamplesGraph graph({.samples = rows,
                                       .title = QStringLiteral("Snapshot"),
                                       .startTime = atSecond(0),
                                       .endTime = atSecond(300)});
    // Looks the widget up anew each time, because toggling a variable removes statistic widgets
    // and a kept pointer could dangle.
    const auto statistic = [&graph](const char *label) {
        return graph.findChild<QWidget *>(QStringLiteral("statistic_")
                                          + QString::fromLatin1(label));
    };
    ASSERT_NE(statistic("Avg HR"), nullptr);
    // Duration is the window from 0 to 300 seconds, hence five minutes, and not the 60 seconds
    // between the two samples.
    EXPECT_EQ(statistic("Duration")->findChildren<QLabel *>().front()->text(),
              QStringLiteral("00:05:00"));
    graph.notifier().toggleVariable(testing::hr);
    for (const char *gone : {"Avg HR", "Max HR", "Min HR"}) {
        EXPECT_EQ(statistic(gone), nullptr) << gone;
    }
    EXPECT_NE(statistic("Avg Altitude"), nullptr);
    // Now no variable is left. Duration does not depend on one, so it stays.
    graph.notifier().toggleVariable(QStringLiteral("altitude"));
    EXPECT_NE(statistic("Duration"), nullptr);
}

TEST(SamplesGraph, NoRowsShowTheEmptyText)
{
    // The row list is empty but not null; title and times are left at their defaults.
    TrainingSessionSamplesGraph graph({.samples = std::make_shared<const ChartRows>()});
    EXPECT_EQ(graph.findChild<QLabel *>()->text(), QStringLiteral("No sample data available"));
}

// Stands in for stored settings: either nothing is stored or reading fails, depending on the flag.
class FakeSettingsRepository final : public settings::AbstractAthleteSettingsRepository
{
public:
    bool fails = false;

    QCoro::Task<std::optional<settings::AthleteSettings>> getSettings() override
    {
        // The co_return below makes this a coroutine, so the exception travels in the task and
        // reaches the code that awaits it, not the bare call.
        if (fails) {
            throw std::runtime_error("row unreadable");
        }
        co_return std::nullopt;
    }

    QCoro::Task<settings::AthleteSettings> saveSettings(settings::AthleteSettings value) override
    {
        co_return value;
    }
};

TEST_F(MultiValueGraphTest, TheWrapperShowsTheGraphOnceTheSettingsLoaded)
{
    for (const bool fails : {false, true}) {
        auto repository = std::make_shared<FakeSettingsRepository>();
        // Set before the wrapper is built, because the wrapper starts loading without any further
        // prompt from the test.
        repository->fails = fails;
        runtime::ServiceRegistry registry;
        registry.put<settings::AbstractAthleteSettingsRepository>(repository);
        // Declared before the wrapper, since the callback writes to it by reference and it has to
        // outlive the wrapper.
        std::optional<training::AthleteSettings> stored;
        TrainingMultiValueGraphWithSettings wrapper(
            {.session = runningSession()},
            [&stored](const training::AthleteSettings &value) { stored = value; },
            m_settings,
            m_selection,
            registry);
        // Loading finishes while events run; the wrapper has its graph or its error label only
        // after this.
        tavrolo::testing::settleEvents();
        if (fails) {
            EXPECT_EQ(wrapper.graph(), nullptr);
            EXPECT_EQ(wrapper.findChild<QLabel *>(QStringLiteral("multiValueGraphError"))->text(),
                      QStringLiteral("Error loading settings: row unreadable"));
        } else {
            ASSERT_NE(wrapper.graph(), nullptr);
            // The repository returned no settings, yet the callback is still given a value and the
            // graph is shown. Only a thrown error keeps the graph away.
            EXPECT_TRUE(stored.has_value());
        }
    }
}

} // namespace
} // namespace tavrolo::training_charts
