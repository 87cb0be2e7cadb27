// Journeys of the user's scripts: a script saved through the application's own use case reaches
// the screens that offer scripts and their results without a restart.

#include "app_driver.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/custom_scripting/custom_script_editor_state.h"
#include "features/custom_scripting/custom_script_use_cases.h"
#include "features/custom_scripting/ui/custom_script_text_field.h"
#include "features/custom_scripting/ui/custom_tavrolo_script_help_widget.h"
#include "features/custom_scripting/ui/json_tree_widget.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/explorer/training/session_explorer_state.h"
#include "features/explorer/training/session_explorer_workbench_widget.h"
#include "features/training/charts/training_multi_session_graph_provider.h"
#include "journey_steps.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"

#include <QElapsedTimer>
#include <QScrollArea>
#include <QUuid>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

using tavrolo::testing::awaitTask;

class UserScriptsJourney : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override
    {
        dismissOverlays();
        closeDetailWindows();
    }
};

bool offersScript(const explorer::SessionExplorerPage &page, const QString &name)
{
    const auto &scripts = page.workbench()->graphProvider().sessionScripts();
    return std::any_of(
        scripts.begin(), scripts.end(), [&](const auto &script) { return script.name == name; });
}

bool listsCustomMetric(const QString &name)
{
    auto notifier =
        runtime::ServiceRegistry::instance().find<custom_metrics::CustomMetricsNotifier>();
    const auto &metrics = notifier->customMetrics();
    return std::any_of(
        metrics.begin(), metrics.end(), [&](const auto &metric) { return metric.name == name; });
}

// With the Sessions page open, a session script saved through the registered use case shows
// among the comparison graph's scripts, and its result variable among the custom metrics the
// graph editors offer; deleting it takes both away again.
TEST_F(UserScriptsJourney, ASavedSessionScriptIsOfferedAtOnceWhereScriptsAreChosen)
{
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Sessions"), QStringLiteral("Explore")))
        << describeVisible();
    auto *page = qobject_cast<explorer::SessionExplorerPage *>(
        waitForWidget(QStringLiteral("session-explorer-page")));
    ASSERT_NE(page, nullptr) << describeVisible();

    // A name of its own, so that a repeated or shuffled run meets no script of an earlier one.
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString name = QStringLiteral("pace_drift_") + suffix;
    const QString result = QStringLiteral("custom.drift_") + suffix;
    auto &registry = runtime::ServiceRegistry::instance();
    metric_query::TavroloQuerableMetric variable;
    variable.variable = result;
    const auto saved = awaitTask(registry.find<custom_scripting::SaveCustomScriptUseCase>()->call(
        {.name = name,
         .source =
             QStringLiteral("Map<String, dynamic> %1(Map<String, dynamic> s) => s;").arg(name),
         .type = training::ScriptType::Session,
         .usedMetrics = {QStringLiteral("training.distance")},
         .resultQuerableVariables = {variable}}));
    ASSERT_TRUE(saved) << saved.error().message.toStdString();

    EXPECT_TRUE(waitUntil([&] { return offersScript(*page, name); }));
    EXPECT_TRUE(waitUntil([&] { return listsCustomMetric(result); }));

    const auto scripts =
        awaitTask(registry.find<training::AbstractCustomScriptRepository>()->getScripts());
    const auto stored = std::find_if(
        scripts.begin(), scripts.end(), [&](const auto &script) { return script.name == name; });
    ASSERT_NE(stored, scripts.end());
    ASSERT_TRUE(awaitTask(
        registry.find<custom_scripting::DeleteCustomScriptUseCase>()->call({stored->id})));
    EXPECT_TRUE(waitUntil([&] { return !offersScript(*page, name); }));
    EXPECT_TRUE(waitUntil([&] { return !listsCustomMetric(result); }));
}

QString uniqueSuffix()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(8);
}

bool saveScript(const QString &name,
                const QString &source,
                training::ScriptType type,
                const QString &resultVariable)
{
    metric_query::TavroloQuerableMetric variable;
    variable.variable = resultVariable;
    const auto saved = awaitTask(runtime::ServiceRegistry::instance()
                                     .find<custom_scripting::SaveCustomScriptUseCase>()
                                     ->call({.name = name,
                                             .source = source,
                                             .type = type,
                                             .usedMetrics = {},
                                             .resultQuerableVariables = {variable}}));
    return bool(saved);
}

// A date script that gives each of the last seven days the value 7, stored through the
// registered use case: a new dashboard graph of its custom metric shows those values, as the
// application's metric query answers them.
TEST_F(UserScriptsJourney, ADashboardGraphOfADateScriptsMetricShowsItsDailyValues)
{
    const QString suffix = uniqueSuffix();
    const QString name = QStringLiteral("week_of_sevens_") + suffix;
    const QString metric = QStringLiteral("custom.sevens_") + suffix;
    ASSERT_TRUE(
        saveScript(name,
                   QStringLiteral("List<Map<String, dynamic>> %1(List<Map<String, dynamic>> "
                                  "days) {\n"
                                  "  final now = DateTime.now();\n"
                                  "  final today = DateTime(now.year, now.month, now.day);\n"
                                  "  return [\n"
                                  "    for (var i = 0; i < 7; i++)\n"
                                  "      {'date': today.subtract(Duration(days: i))"
                                  ".toIso8601String(), '%2': 7},\n"
                                  "  ];\n}\n\n")
                       .arg(name, metric),
                   training::ScriptType::Date,
                   metric));
    EXPECT_TRUE(waitUntil([&] { return listsCustomMetric(metric); }));

    ASSERT_TRUE(haveLanesDashboard());
    const QString failed =
        saveNewGraphOfMetric(QStringLiteral("Lanes"), QStringLiteral("sevens_") + suffix);
    ASSERT_EQ(failed, QString()) << failed.toStdString()
                                 << shoot(QStringLiteral("46-failed")).toStdString();
    shoot(QStringLiteral("46-date-script-metric-chart"));

    // What the chart reads: the script's value on each day of the last week.
    const auto today = common::DateTime::now().startOfDay();
    const auto rows =
        metricRows(metric, today.addCalendarDays(-6), today.addCalendarDays(1), MetricCache::Used);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 7U);
    for (const auto &day : *rows)
        EXPECT_EQ(day.value(metric).toDouble(), 7);
}

// A session script stored through the registered use case: on the Sessions page's workbench,
// the comparison graph draws the two points the script gives the stored ride.
TEST_F(UserScriptsJourney, TheComparisonGraphDrawsASessionScriptsPoints)
{
    ASSERT_TRUE(haveRideYesterday());
    const auto ride = storedSessionOn(QDate::currentDate().addDays(-1));
    ASSERT_TRUE(ride.has_value());
    const QString suffix = uniqueSuffix();
    const QString name = QStringLiteral("two_points_") + suffix;
    ASSERT_TRUE(saveScript(
        name,
        QStringLiteral(
            "Map<String, dynamic> %1(Map<String, dynamic> session) {\n"
            "  final key = session.keys.firstWhere((k) => k.endsWith('.training.start_time'));\n"
            "  final start = session[key] as int;\n"
            "  return {'%1': [\n"
            "    {'time': start, 'value': 1.5},\n"
            "    {'time': start + 60000, 'value': 2.5},\n"
            "  ]};\n}\n\n")
            .arg(name),
        training::ScriptType::Session,
        QStringLiteral("custom.two_points_") + suffix));

    ASSERT_TRUE(openSidebarPage(QStringLiteral("Sessions"), QStringLiteral("Explore")))
        << describeVisible();
    auto *page = qobject_cast<explorer::SessionExplorerPage *>(
        waitForWidget(QStringLiteral("session-explorer-page")));
    ASSERT_NE(page, nullptr) << describeVisible();
    auto &state = page->controller();
    state.clearWorkbench();
    awaitTask(state.addToWorkbenchById(ride->first));
    ASSERT_TRUE(waitUntil([&] { return state.workbenchSessions().size() == 1; }));
    ASSERT_NE(waitForWidget(QStringLiteral("explorer-workbench-graph")), nullptr);
    auto &provider = page->workbench()->graphProvider();
    ASSERT_TRUE(
        waitUntil([&] { return offersScript(*page, name) && !provider.sessions().empty(); }));

    provider.toggleVariable(name);
    std::vector<double> values;
    EXPECT_TRUE(waitUntil([&] {
        values.clear();
        // One chart per variable, or every variable's series in one chart, a script's marked.
        const auto series = provider.showMultipleGraphs() ? provider.seriesOfVariable(name)
                                                          : provider.chartSeries();
        for (const auto &each : series) {
            if (!each.name.endsWith(u"(Custom)"))
                continue;
            for (const auto &point : each.points)
                values.push_back(point.y);
        }
        return !provider.isLoading() && values.size() == 2;
    })) << values.size();
    EXPECT_EQ(values, (std::vector<double>{1.5, 2.5}));
    shoot(QStringLiteral("46-session-script-points"));
    provider.toggleVariable(name);
    state.clearWorkbench();
}

// From the settings' "Custom Scripts" entry: a script saved earlier is in the chooser; a new one
// typed into the editor runs on a stored ride picked in the session search and shows its result
// tree; saved, it is selected and stored.
TEST_F(UserScriptsJourney, TheScriptEditorRunsAScriptOnAStoredRideAndSavesIt)
{
    ASSERT_TRUE(haveRideYesterday());
    const auto ride = storedSessionOn(QDate::currentDate().addDays(-1));
    ASSERT_TRUE(ride.has_value());
    const QString suffix = uniqueSuffix();
    const QString earlier = QStringLiteral("earlier_") + suffix;
    ASSERT_TRUE(saveScript(earlier,
                           earlier + QStringLiteral("(s) => {};"),
                           training::ScriptType::Session,
                           QStringLiteral("custom.earlier_") + suffix));

    QElapsedTimer switching;
    click(waitForWidget(QStringLiteral("desktop_nav_settings_button")));
    ASSERT_NE(waitForWidget(QStringLiteral("settings_dialog"), 10s), nullptr) << describeVisible();
    switching.start();
    ASSERT_TRUE(clickWhenShown(QStringLiteral("settings_rail_Custom Scripts")));
    auto *editor = qobject_cast<custom_scripting_ui::CustomScriptTextField *>(
        waitForWidget(QStringLiteral("customScriptEditor")));
    ASSERT_NE(editor, nullptr) << describeVisible();
    RecordProperty("first_switch_ms", static_cast<int>(switching.elapsed()));
    auto &state = editor->state();
    EXPECT_TRUE(waitUntil([&] {
        return std::ranges::any_of(state.savedScripts(),
                                   [&](const auto &script) { return script.name == earlier; });
    }));
    EXPECT_FALSE(state.isNameInvalid());

    const QString name = QStringLiteral("probe_") + suffix;
    typeInto(visibleWidget(QStringLiteral("scriptNameField")), name);
    typeInto(visibleWidget(QStringLiteral("scriptCodeEditor")),
             QStringLiteral("Map<String, dynamic> %1(Map<String, dynamic> s) => "
                            "{'probe': 42, 'ride': s['id']};")
                 .arg(name));
    ASSERT_TRUE(waitUntil([&] { return !state.isNameInvalid() && state.name() == name; }))
        << state.nameError().value_or(QString()).toStdString();

    QWidget *search = editor->findChild<QWidget *>(QStringLiteral("sessionSearchField"));
    ASSERT_NE(search, nullptr);
    typeInto(search, QStringLiteral("Cycling"));
    ASSERT_TRUE(clickWhenShown(QStringLiteral("sessionSearchHit_") + ride->first))
        << describeVisible();
    ASSERT_TRUE(waitUntil([&] { return state.testSession().has_value(); }));

    ASSERT_TRUE(clickWhenShown(QStringLiteral("scriptRun")));
    ASSERT_TRUE(waitUntil([&] { return !state.isRunning() && state.lastResult().has_value(); }));
    ASSERT_TRUE(state.lastResult()->errors.isEmpty())
        << state.lastResult()->errors.join(u'\n').toStdString();
    ASSERT_TRUE(state.lastResult()->value.is_array());
    EXPECT_EQ(state.lastResult()->value[0]["probe"], 42);
    EXPECT_EQ(state.lastResult()->value[0]["ride"], ride->first.toStdString());
    // The result tree: the list, opened by a click on its row, holds the ride's map.
    custom_scripting_ui::JsonTreeWidget *tree = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        tree = editor->findChild<custom_scripting_ui::JsonTreeWidget *>();
        return tree && tree->isVisible();
    }));
    ASSERT_FALSE(tree->rows().empty());
    EXPECT_EQ(tree->rows().front().valueText, u"Array (1)");
    click(editor->findChild<QWidget *>(QStringLiteral("jsonTreeRow")));
    EXPECT_TRUE(waitUntil([&] {
        tree = editor->findChild<custom_scripting_ui::JsonTreeWidget *>();
        return tree && tree->rows().size() == 2;
    }));
    if (auto *scroll = editor->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(tree, 0, 300);
    waitForStillScreen();
    shoot(QStringLiteral("46-script-editor-result-dark"));

    // The help opens in a detail window with its examples to copy.
    ASSERT_TRUE(clickWhenShown(QStringLiteral("scriptHelp")));
    QWidget *help = waitForWidget(QStringLiteral("customScriptHelp"));
    ASSERT_NE(help, nullptr) << describeVisible();
    EXPECT_EQ(help->findChildren<custom_scripting_ui::CustomCodeBlock *>().size(), 3);
    waitForStillScreen();
    shoot(QStringLiteral("46-script-help"));
    closeDetailWindows();

    ASSERT_TRUE(clickWhenShown(QStringLiteral("scriptSave")));
    ASSERT_TRUE(waitUntil([&] { return !state.isSaving() && state.selectedScript().has_value(); }));
    const auto stored = awaitTask(runtime::ServiceRegistry::instance()
                                      .find<training::AbstractCustomScriptRepository>()
                                      ->getScripts());
    const auto saved =
        std::ranges::find_if(stored, [&](const auto &script) { return script.name == name; });
    ASSERT_NE(saved, stored.end());
    EXPECT_EQ(state.selectedScript()->id, saved->id);

    // The page in the light theme, opened again: the saved scripts in its chooser.
    dismissOverlays();
    ASSERT_TRUE(
        waitUntil([] { return visibleWidget(QStringLiteral("settings_dialog")) == nullptr; }));
    ASSERT_TRUE(setDarkTheme(false));
    click(waitForWidget(QStringLiteral("desktop_nav_settings_button")));
    ASSERT_TRUE(clickWhenShown(QStringLiteral("settings_rail_Custom Scripts")));
    ASSERT_NE(waitForWidget(QStringLiteral("customScriptEditor")), nullptr) << describeVisible();
    waitForStillScreen();
    shoot(QStringLiteral("46-script-editor-light"));
    dismissOverlays();
    ASSERT_TRUE(setDarkTheme(true));

    auto &registry = runtime::ServiceRegistry::instance();
    for (const auto &script : stored) {
        if (script.name == name || script.name == earlier)
            (void)awaitTask(
                registry.find<custom_scripting::DeleteCustomScriptUseCase>()->call({script.id}));
    }
}

} // namespace
} // namespace tavrolo::e2e
