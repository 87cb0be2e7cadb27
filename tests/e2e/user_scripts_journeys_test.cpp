// Journeys of the user's scripts: a script saved through the application's own use case reaches
// the screens that offer scripts and their results without a restart.

#include "app_driver.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/custom_scripting/custom_script_editor_state.h"
#include "features/custom_scripting/custom_script_use_cases.h"
#include "journey_steps.h"
#include "runtime/service_registry.h"
#include "screens/custom_scripting/ui/custom_script_text_field.h"
#include "screens/custom_scripting/ui/custom_tavrolo_script_help_widget.h"
#include "screens/custom_scripting/ui/json_tree_widget.h"
#include "screens/custom_scripting/ui/script_code_editor.h"
#include "screens/explorer/training/session_explorer_page.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/explorer/training/session_explorer_workbench_widget.h"
#include "screens/training/charts/training_multi_session_graph_provider.h"
#include "support/await_task.h"
#include "support/fixtures.h"
#include "ui_kit/content_widgets/markdown_views.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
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

/// Puts a script of several lines in the code editor as a user pastes it: typed, its new lines
/// would take the editor's automatic indent as well.
void pasteInto(QWidget *editor, const QString &code)
{
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QGuiApplication::clipboard()->setText(code);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    letQueuedEventsRun();
}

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
// The session the query finds picked as the editor's test session, then a run of the script on
// it that ends without errors.
void pickTestSessionAndRun(custom_scripting_ui::CustomScriptTextField *editor,
                           const QString &query,
                           const QString &sessionId)
{
    auto &state = editor->state();
    QWidget *search = editor->findChild<QWidget *>(QStringLiteral("sessionSearchField"));
    ASSERT_NE(search, nullptr);
    typeInto(search, query);
    ASSERT_TRUE(clickWhenShown(QStringLiteral("sessionSearchHit_") + sessionId))
        << describeVisible();
    ASSERT_TRUE(waitUntil([&] { return state.testSession().has_value(); }));
    ASSERT_TRUE(clickWhenShown(QStringLiteral("scriptRun")));
    ASSERT_TRUE(waitUntil([&] { return !state.isRunning() && state.lastResult().has_value(); }));
    ASSERT_TRUE(state.lastResult()->errors.isEmpty())
        << state.lastResult()->errors.join(u'\n').toStdString();
}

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

    ASSERT_NO_FATAL_FAILURE(pickTestSessionAndRun(editor, QStringLiteral("Cycling"), ride->first));
    ASSERT_TRUE(state.lastResult()->value.is_array());
    EXPECT_EQ(state.lastResult()->value[0]["probe"], 42);
    EXPECT_EQ(state.lastResult()->value[0]["ride"], ride->first.toStdString());
    // The result: the script's own values first, opened; the ride's map with them closed below,
    // a click on its row opening it.
    custom_scripting_ui::JsonTreeWidget *own = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        own = qobject_cast<custom_scripting_ui::JsonTreeWidget *>(
            visibleWidget(QStringLiteral("scriptOwnResult")));
        return own != nullptr;
    }));
    ASSERT_EQ(own->rows().size(), 3U);
    EXPECT_EQ(own->rows()[1].key, u"probe");
    EXPECT_EQ(own->rows()[1].valueText, u"42");
    auto *merged = qobject_cast<custom_scripting_ui::JsonTreeWidget *>(
        visibleWidget(QStringLiteral("scriptMergedResult")));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->rows().front().valueText, u"Array (1)");
    click(merged->findChild<QWidget *>(QStringLiteral("jsonTreeRow")));
    EXPECT_TRUE(waitUntil([&] { return merged->rows().size() == 2; }));
    if (auto *scroll = editor->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(own, 0, 300);
    waitForStillScreen();
    shoot(QStringLiteral("46-script-editor-result-dark"));

    // The help opens above the settings, with its examples to copy.
    ASSERT_TRUE(clickWhenShown(QStringLiteral("scriptHelp")));
    QWidget *help = waitForWidget(QStringLiteral("customScriptHelp"));
    ASSERT_NE(help, nullptr) << describeVisible();
    EXPECT_EQ(help->findChildren<custom_scripting_ui::CustomCodeBlock *>().size(), 4);
    waitForStillScreen();
    shoot(QStringLiteral("46-script-help"));
    kit::OverlayHost::finish(help);
    ASSERT_TRUE(
        waitUntil([] { return visibleWidget(QStringLiteral("customScriptHelp")) == nullptr; }));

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

// What the user sees at the widget's middle is the widget (or a part of it), not something over it.
bool seenAtItsMiddle(QWidget *widget)
{
    QWidget *window = RunningApp::instance().window();
    QWidget *seen = window->childAt(widget->mapTo(window, widget->rect().center()));
    return seen == widget || widget->isAncestorOf(seen);
}

// The 2013 ride of the corpus, run through a script in the settings' editor: the script reads
// the values the session page shows (not the zeros of a summary row) under the two-part keys of
// the help and the template; its own values come first. A syntax error names the script's own
// line with the parser's reason, marks the line and takes the earlier result away; Run and Save
// say why they are greyed; the help opens above the settings and lists the built-in functions;
// closing the settings with the script unsaved asks first.
TEST_F(UserScriptsJourney, AScriptSeesTheStoredRideAndASyntaxErrorNamesItsOwnLine)
{
    const QString file = QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");
    TAVROLO_REQUIRE_FIXTURE(file);
    NoticeRecorder notices;
    ASSERT_TRUE(importFileFromThePalette(tavrolo::testing::fixturePath(file)));
    ASSERT_TRUE(notices.waitForStoredSession()) << notices.notices().join(u'|').toStdString();
    dismissOverlays();
    const auto ride = storedSessionOn(QDate(2013, 8, 16));
    ASSERT_TRUE(ride.has_value());
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const auto rows = awaitTask(database->select(
        database::TrainingSessionsTable{},
        database::Query{.where =
                            database::equals(&database::TrainingSessionEntity::id, ride->first)}));
    ASSERT_EQ(rows.size(), 1U);
    const database::TrainingSessionEntity &row = rows.front();
    // What the session page shows of this ride.
    EXPECT_EQ(row.ascentTotal, 514.0);
    EXPECT_EQ(row.cadenceMax, 133.0);

    click(waitForWidget(QStringLiteral("desktop_nav_settings_button")));
    ASSERT_NE(waitForWidget(QStringLiteral("settings_dialog"), 10s), nullptr) << describeVisible();
    ASSERT_TRUE(clickWhenShown(QStringLiteral("settings_rail_Custom Scripts")));
    auto *editor = qobject_cast<custom_scripting_ui::CustomScriptTextField *>(
        waitForWidget(QStringLiteral("customScriptEditor")));
    ASSERT_NE(editor, nullptr) << describeVisible();
    auto &state = editor->state();

    // A name the template has no function of: Run and Save greyed, and the reason beside them.
    const QString name = QStringLiteral("climb_") + uniqueSuffix();
    typeInto(visibleWidget(QStringLiteral("scriptNameField")), name);
    QWidget *reason = waitForWidget(QStringLiteral("scriptRunBlockedReason"));
    ASSERT_NE(reason, nullptr) << describeVisible();
    EXPECT_TRUE(qobject_cast<QLabel *>(reason)->text().contains(u"no function \"" + name + u'"'));
    EXPECT_FALSE(visibleWidget(QStringLiteral("scriptRun"))->isEnabled());
    EXPECT_FALSE(visibleWidget(QStringLiteral("scriptSave"))->isEnabled());
    waitForStillScreen();
    shoot(QStringLiteral("46-script-run-greyed"));

    pasteInto(visibleWidget(QStringLiteral("scriptCodeEditor")),
              QStringLiteral("Map<String, dynamic> %1(Map<String, dynamic> s) {\n"
                             "  return {'ascent': s['training.ascent_total'], "
                             "'top': s['training.altitude_max'], "
                             "'bottom': s['training.altitude_min'], "
                             "'cadence': s['training.cadence_max'], "
                             "'pace': s['training.pace_average']};\n}\n")
                  .arg(name));
    ASSERT_TRUE(waitUntil([&] { return !state.isNameInvalid(); }))
        << state.nameError().value_or(QString()).toStdString();
    EXPECT_FALSE(reason->isVisible());
    EXPECT_TRUE(visibleWidget(QStringLiteral("scriptRun"))->isEnabled());

    ASSERT_NO_FATAL_FAILURE(
        pickTestSessionAndRun(editor, QStringLiteral("2013-08-16"), ride->first));
    const nlohmann::ordered_json &output = state.lastResult()->output.front();
    EXPECT_EQ(output["ascent"], *row.ascentTotal);
    EXPECT_EQ(output["top"], *row.altitudeMax);
    EXPECT_EQ(output["bottom"], *row.altitudeMin);
    EXPECT_EQ(output["cadence"], *row.cadenceMax);
    EXPECT_EQ(output["pace"], row.paceAverage.value_or(0.0));
    EXPECT_GT(output["ascent"].get<double>(), 0.0);
    auto *own = qobject_cast<custom_scripting_ui::JsonTreeWidget *>(
        waitForWidget(QStringLiteral("scriptOwnResult")));
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->rows().size(), 6U) << "the script's five values, opened";
    EXPECT_EQ(own->rows()[1].key, u"ascent");
    EXPECT_EQ(own->rows()[1].valueText,
              QString::fromStdString(nlohmann::ordered_json(*row.ascentTotal).dump()));
    if (auto *scroll = editor->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(own, 0, 200);
    waitForStillScreen();
    shoot(QStringLiteral("46-script-stored-ride-values"));

    // A syntax error on the script's second line.
    pasteInto(visibleWidget(QStringLiteral("scriptCodeEditor")),
              QStringLiteral("Map<String, dynamic> %1(Map<String, dynamic> s) {\n"
                             "  final up = ;\n  return {'up': up};\n}\n")
                  .arg(name));
    ASSERT_TRUE(clickWhenShown(QStringLiteral("scriptRun")));
    QWidget *errors = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        errors = visibleWidget(QStringLiteral("scriptErrors"));
        return !state.isRunning() && errors;
    })) << describeVisible(editor);
    const QString errorText = qobject_cast<QLabel *>(errors)->text();
    EXPECT_TRUE(errorText.contains(u"Line 2, column 14: Unexpected token ';', expected an "
                                   u"expression"))
        << errorText.toStdString();
    EXPECT_FALSE(errorText.contains(u"main.dart"));
    EXPECT_EQ(visibleWidget(QStringLiteral("scriptOwnResult")), nullptr) << "the earlier result";
    auto *code = qobject_cast<custom_scripting_ui::ScriptCodeEditor *>(
        visibleWidget(QStringLiteral("scriptCodeEditor")));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->runErrorLine(), 2);
    if (auto *scroll = editor->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(errors, 0, 200);
    waitForStillScreen();
    shoot(QStringLiteral("46-script-syntax-error"));
    if (auto *scroll = editor->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(code, 0, 0);
    waitForStillScreen();
    shoot(QStringLiteral("46-script-syntax-error-line"));

    // The help above the settings, with the functions a script may call.
    ASSERT_TRUE(clickWhenShown(QStringLiteral("scriptHelp")));
    QWidget *help = waitForWidget(QStringLiteral("customScriptHelp"));
    ASSERT_NE(help, nullptr) << describeVisible();
    waitForStillScreen();
    EXPECT_TRUE(seenAtItsMiddle(help));
    // The help's prose is a shown document; its headings are lines of it.
    QStringList prose;
    for (const auto *view : help->findChildren<content_widgets::MarkdownDocumentView *>()) {
        if (view->isVisible())
            prose << view->document().toPlainText().split(u'\n');
    }
    EXPECT_TRUE(prose.contains(QStringLiteral("Built-in Functions")))
        << prose.join(u'|').toStdString();
    shoot(QStringLiteral("46-script-help-above-settings"));
    kit::OverlayHost::finish(help);
    ASSERT_TRUE(
        waitUntil([] { return visibleWidget(QStringLiteral("customScriptHelp")) == nullptr; }));
    EXPECT_NE(visibleWidget(QStringLiteral("settings_dialog")), nullptr) << "back on the settings";

    // Closing the settings with the script not saved asks first; discarding closes them.
    ASSERT_TRUE(clickBesideDialog(editor));
    ASSERT_NE(waitForWidget(QStringLiteral("dialog-kit-alert"), 5s), nullptr) << describeVisible();
    EXPECT_NE(visibleWidget(QStringLiteral("settings_dialog")), nullptr);
    shoot(QStringLiteral("46-script-unsaved-on-close"));
    ASSERT_TRUE(clickWhenShown(QStringLiteral("dialog-destructive")));
    EXPECT_TRUE(
        waitUntil([] { return visibleWidget(QStringLiteral("settings_dialog")) == nullptr; }));
    const auto scripts = awaitTask(runtime::ServiceRegistry::instance()
                                       .find<training::AbstractCustomScriptRepository>()
                                       ->getScripts());
    EXPECT_TRUE(
        std::ranges::none_of(scripts, [&](const auto &script) { return script.name == name; }));
}

} // namespace
} // namespace tavrolo::e2e
