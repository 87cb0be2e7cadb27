// Journeys of the user's scripts: a script saved through the application's own use case reaches
// the screens that offer scripts and their results without a restart.

#include "app_driver.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/custom_scripting/custom_script_use_cases.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/explorer/training/session_explorer_workbench_widget.h"
#include "features/training/charts/training_multi_session_graph_provider.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"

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

} // namespace
} // namespace tavrolo::e2e
