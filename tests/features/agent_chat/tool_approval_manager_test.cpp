/*
 * Exercises the approval manager directly, with a settings notifier and a settings store that only
 * counts saves. The tests first ask whether a tool name has to wait, with the allow-by-default
 * setting off, on and missing. They then take calls through their life: a pending entry is
 * created, a task waits on its id, and an approval, rejection or clearing completes that task. An
 * id has to be registered before it is waited on or answered. Misuse shows up as a logged warning,
 * not an exception.
 */
#include "features/agent_chat/tool_approval_manager.h"

#include "features/settings/settings_notifier.h"
#include "features/settings/settings_repository.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using tavrolo::testing::awaitTask;

/// Counts what reaches the settings store.
class CountingSettingsRepository final : public settings::AbstractSettingsRepository
{
public:
    QCoro::Task<settings::SettingsModel> loadSettings() override
    {
        co_return settings::SettingsModel::defaults();
    }

    QCoro::Task<common::Result<void, QString>> saveSettings(settings::SettingsModel) override
    {
        ++saves;
        co_return common::Result<void, QString>{};
    }

    std::optional<settings::SettingsModel> cachedSettings() const override { return {}; }

    int saves = 0;
};

// Members are built in the order they are declared, so the log capture is running before the
// manager exists, and the store exists before the notifier that takes it.
class ToolApprovalTest : public ::testing::Test
{
protected:
    // The manager is already constructed when this body runs, so it is built on a registry that
    // does not hold the notifier yet. The tests that change the setting therefore depend on the
    // manager looking the notifier up when it is asked, not in its constructor.
    ToolApprovalTest() { registry.put(settingsNotifier); }

    tavrolo::testing::LogCapture log;
    runtime::ServiceRegistry registry;
    // Shared with the notifier, so a test can read the save count after the notifier has been
    // used.
    std::shared_ptr<CountingSettingsRepository> store =
        std::make_shared<CountingSettingsRepository>();
    std::shared_ptr<settings::SettingsNotifier> settingsNotifier =
        std::make_shared<settings::SettingsNotifier>(settings::SettingsModel::defaults(), store);
    ToolApprovalManager manager{registry};

    bool warned(const QString &message) const
    {
        return log.messages(logging::LogLevel::Warning).contains(message);
    }
};

TEST_F(ToolApprovalTest, QueriesAndEveryWriteWaitByAnyNameOrAliasUnlessAllowedByDefault)
{
    const struct
    {
        const char *name;
        bool waits;
        // Asked about by the loop first; reaching the card unasked, it waits whatever the
        // setting says.
        bool waitsWhenAllowed = false;
    } cases[] = {
        {"tavrolo_query", true},
        {"TAVROLO_QUERY", true},
        {"METRIC_QUERY", true},
        {"metric_query", true},
        {"get_tavrolo_query", true},
        {"Schedule_Training_Session", true},
        {"update_training_template", true},
        {"update_planned_session", true},
        {"create_tag", true},
        {"assign_tag", true},
        {"remove_tag", true},
        {"untag", true},
        {"create_or_update_dashboard_widget", true},
        {"create_training_template", true, true},
        {"delete_training_template", true, true},
        {"delete_planned_session", true, true},
        {"list_metrics", false},
        {"list_tags", false},
        {"get_planned_sessions", false},
        {"get_training_session", false},
    };

    // The default settings do not allow calls unasked, so this pass shows the plain list:
    // "METRIC_QUERY" waits just as "metric_query" does, and "list_tags" does not.
    for (const auto &c : cases)
        EXPECT_EQ(manager.requiresApproval(QString::fromUtf8(c.name)), c.waits) << c.name;

    // Only this one flag changes. "create_tag" goes from waiting to not waiting, while
    // "delete_planned_session" waits in both passes.
    settingsNotifier->updateSettings(
        settingsNotifier->settings().copyWith({.allowAiToolCallsByDefault = true}));
    for (const auto &c : cases)
        EXPECT_EQ(manager.requiresApproval(QString::fromUtf8(c.name)), c.waitsWhenAllowed)
            << c.name;
}

TEST_F(ToolApprovalTest, AScreenThatAsksItselfTakesTheCardsPlace)
{
    // The predicate names the tools this screen asks about itself. It claims one ordinary write
    // and one deletion, to show that the claim counts for the first and is overruled for the
    // second.
    ToolApprovalManager panel(registry, [](const QString &tool) {
        return tool == QLatin1String("create_or_update_dashboard_widget")
               || tool == QLatin1String("delete_planned_session");
    });
    EXPECT_FALSE(panel.requiresApproval(QStringLiteral("create_or_update_dashboard_widget")));
    // The predicate does not claim this tool, so the normal rule still applies to it.
    EXPECT_TRUE(panel.requiresApproval(QStringLiteral("remove_tag")));
    // A deletion always asks, whatever screen answers it.
    EXPECT_TRUE(panel.requiresApproval(QStringLiteral("delete_planned_session")));
}

TEST_F(ToolApprovalTest, WithoutSettingsTheListDecidesAndAWarningSaysWhy)
{
    // A registry without a notifier leaves no setting to read. The answer falls back to asking, so
    // a missing service cannot let a query through.
    runtime::ServiceRegistry empty;
    ToolApprovalManager bare(empty);
    EXPECT_TRUE(bare.requiresApproval(QStringLiteral("tavrolo_query")));
    EXPECT_TRUE(warned(QStringLiteral("SettingsNotifier not found for tool approval")));
}

TEST_F(ToolApprovalTest, PendingCallsAreDescribedByTheirName)
{
    // The one id passed in, "c1", ends up both as the id of the entry and as its tool call id.
    const PendingToolCall query =
        manager.createPendingToolCall(Json{{"metrics", {"training.distance"}}},
                                      QStringLiteral("c1"),
                                      QStringLiteral("tavrolo_query"));
    EXPECT_EQ(query.id, QStringLiteral("c1"));
    EXPECT_EQ(query.toolCallId, QStringLiteral("c1"));
    EXPECT_EQ(query.status, ToolCallApprovalStatus::pending);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(query.arguments, (Json{{"metrics", {"training.distance"}}}));
    EXPECT_EQ(query.description, QStringLiteral("Query your fitness data"));
    // A tool without a text of its own gets the generic one, even if it is a tool that needs
    // approval.
    EXPECT_EQ(ToolApprovalManager::describeTool(QStringLiteral("create_training_template")),
              QStringLiteral("Execute tool"));
    // The lookup of descriptions ignores case here too.
    EXPECT_EQ(ToolApprovalManager::describeTool(QStringLiteral("SHOW_WIDGET_TOOL")),
              QStringLiteral("Display a visualization"));
}

TEST_F(ToolApprovalTest, AnswersResumeTheWaitingTurnOnce)
{
    manager.createPendingToolCall(
        Json::object(), QStringLiteral("a"), QStringLiteral("tavrolo_query"));
    manager.createPendingToolCall(
        Json::object(), QStringLiteral("r"), QStringLiteral("tavrolo_query"));
    // Both waits are started before either answer is given, and the answers carry ids, so
    // approving "a" must leave "r" waiting for its own.
    auto approved = manager.waitForApproval(QStringLiteral("a"));
    auto rejected = manager.waitForApproval(QStringLiteral("r"));
    manager.approveToolCall(QStringLiteral("a"));
    manager.rejectToolCall(QStringLiteral("r"), QStringLiteral("use last month"));
    EXPECT_EQ(awaitTask(std::move(approved)), (ToolApprovalResult{true, std::nullopt}));
    EXPECT_EQ(awaitTask(std::move(rejected)),
              (ToolApprovalResult{false, QStringLiteral("use last month")}));

    // An answered call is no longer pending. A second answer, of either kind, finds nothing and
    // only logs a warning.
    manager.approveToolCall(QStringLiteral("a"));
    EXPECT_TRUE(warned(QStringLiteral("Cannot approve - pending tool call not found: a")));
    manager.rejectToolCall(QStringLiteral("a"));
    EXPECT_TRUE(warned(QStringLiteral("Cannot reject - pending tool call not found: a")));

    // Waiting on an id that was never registered must complete, or the caller would hang. It gives
    // the default result, the same value a cleared call gets.
    EXPECT_EQ(awaitTask(manager.waitForApproval(QStringLiteral("none"))), ToolApprovalResult{});
    EXPECT_TRUE(warned(QStringLiteral("Pending tool call not found: none")));
}

TEST_F(ToolApprovalTest, DontAskAgainHoldsTheSettingWithoutStoringIt)
{
    manager.createPendingToolCall(
        Json::object(), QStringLiteral("c"), QStringLiteral("tavrolo_query"));
    auto waiting = manager.waitForApproval(QStringLiteral("c"));
    manager.approveAndDontAskAgain(QStringLiteral("c"));
    EXPECT_TRUE(awaitTask(std::move(waiting)).approved);
    EXPECT_TRUE(settingsNotifier->settings().allowAiToolCallsByDefault());
    // The flag is on in the notifier, but nothing was saved, so the change lives only in memory.
    EXPECT_EQ(store->saves, 0);
    // The manager reads the same notifier, so the next query passes without a new approval.
    EXPECT_FALSE(manager.requiresApproval(QStringLiteral("tavrolo_query")));
}

TEST_F(ToolApprovalTest, ClearingRejectsEveryWaitingCallWithoutInstructions)
{
    manager.createPendingToolCall(
        Json::object(), QStringLiteral("c"), QStringLiteral("tavrolo_query"));
    auto waiting = manager.waitForApproval(QStringLiteral("c"));
    manager.clearAllPending();
    EXPECT_EQ(awaitTask(std::move(waiting)), ToolApprovalResult{});
    // Clearing also removes the entry, so an approval that comes late is reported as unknown.
    manager.approveToolCall(QStringLiteral("c"));
    EXPECT_TRUE(warned(QStringLiteral("Cannot approve - pending tool call not found: c")));
}

} // namespace
} // namespace tavrolo::agent_chat
