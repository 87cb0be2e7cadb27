/*
 * Provides a complete chat session for tests: a real AgentChatService, state notifier and history
 * over a fake agent, a manual clock and a temporary folder. The small event functions build the
 * scripts, play runs one script to its end, and waitFor turns the event loop for turns that are
 * still open. Tests read the outcome from the notifier, directly or through message and
 * lastMessage. The service works on the shared notifier and registry, so both are filled before it
 * is created and it is destroyed before the notifier is disposed of.
 */
#pragma once

#include "features/agent/tool_override_scope.h"
#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/chat_history_provider.h"
#include "features/agent_chat/chat_history_repository.h"
#include "features/agent_chat/service/agent_chat_service.h"
#include "features/settings/settings_notifier.h"
#include "features/settings/settings_repository.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_agent.h"
#include "support/log_capture.h"
#include "support/recording_navigation_context.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::agent_chat {

using agent::SSEEvent;
using agent::SSEEventType;

inline SSEEvent startEvent()
{
    return {.type = SSEEventType::assistantMessageStart};
}

inline SSEEvent deltaEvent(const QString &text)
{
    return {.type = SSEEventType::assistantTextDelta, .delta = text};
}

inline SSEEvent doneEvent()
{
    return {.type = SSEEventType::done};
}

// Arguments left out arrive as a null Json and are turned into an empty object, so the event
// carries an object in that case too. The call id is set even when it is empty; a test that needs
// an event without one resets it afterwards.
inline SSEEvent toolEvent(const QString &tool, const QString &callId, Json arguments = {})
{
    return {.type = SSEEventType::toolInstruction,
            .toolCallId = callId,
            .tool = tool,
            .arguments = arguments.is_null() ? Json::object() : arguments};
}

/// The settings store of the tests: defaults, nothing written.
class DefaultSettingsRepository final : public settings::AbstractSettingsRepository
{
public:
    QCoro::Task<settings::SettingsModel> loadSettings() override
    {
        co_return settings::SettingsModel::defaults();
    }

    // Reports success although the model is dropped, so code that saves settings carries on as it
    // would after a real write.
    QCoro::Task<common::Result<void, QString>> saveSettings(settings::SettingsModel) override
    {
        co_return common::Result<void, QString>{};
    }

    std::optional<settings::SettingsModel> cachedSettings() const override { return {}; }
};

/// A settings notifier over the defaults that writes nowhere.
inline std::shared_ptr<settings::SettingsNotifier> defaultSettingsNotifier()
{
    return std::make_shared<settings::SettingsNotifier>(
        settings::SettingsModel::defaults(), std::make_shared<DefaultSettingsRepository>());
}

using tavrolo::testing::RecordingNavigationContext;

/// A chat session over a scripted assistant, its history in a folder of its own (no cloud
/// drive).
class ChatTurnTest : public ::testing::Test
{
protected:
    // The default member initialisers have already built every part except the service. The agent,
    // the overrides and the navigation are registered under the type named in put, not under their
    // own, so a test that swaps the agent must use agent::Agent as well.
    ChatTurnTest()
    {
        registry.put<agent::Agent>(fakeAgent);
        registry.put(settingsNotifier);
        registry.put<agent::AgentToolOverrideScope>(overrides);
        registry.put<common::NavigationContext>(navigation);
        notifier->setHistoryProvider(history);
        service = std::make_unique<AgentChatService>(notifier, registry);
    }

    // The service goes first because it reacts to changes in the notifier. The notifier must still
    // be there at this point, so a test that disposes of it early has to put another in its place.
    ~ChatTurnTest() override
    {
        service.reset();
        notifier->dispose();
    }

    /// Runs the loop until the condition holds; fails the test after five seconds.
    static bool waitFor(const std::function<bool()> &condition)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        // The condition is checked before any event is processed, so one that already holds
        // returns at once. On a timeout the result is only false; it is the caller's assertion on
        // it that fails the test.
        while (!condition()) {
            if (elapsed.elapsed() > 5000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    /// The message of that id in the open conversation.
    [[nodiscard]] std::optional<AgentMessage> message(const QString &id) const
    {
        const auto &conversation = notifier->state().currentConversation;
        if (!conversation)
            return std::nullopt;
        for (const SharedMessage &entry : conversation->messages()) {
            // Returns a copy, so the caller keeps the message as it was at this moment, whatever
            // the turn does to it later.
            if (entry->id == id)
                return *entry;
        }
        return std::nullopt;
    }

    /// The open conversation's last message.
    [[nodiscard]] AgentMessage lastMessage() const
    {
        // Needs an open conversation with at least one message; neither is checked here.
        return *notifier->state().currentConversation->messages().back();
    }

    /// Whether the open conversation's last message waits on the card for that call alone.
    [[nodiscard]] bool waitsFor(const QString &toolCallId) const
    {
        const auto &conversation = notifier->state().currentConversation;
        // Returns false when there is nothing to look at yet, so it can be polled from before the
        // first message.
        if (!conversation || conversation->messages().empty())
            return false;
        const auto &pending = conversation->messages().back()->pendingToolCalls;
        return pending.size() == 1 && pending[0].toolCallId == toolCallId;
    }

    /// Plays one turn of the events through the service and returns its result.
    bool play(std::vector<SSEEvent> events, const QString &text = QStringLiteral("Hello"))
    {
        // Scripts are used up in the order they were pushed, one for each turn. This call waits
        // for the turn to end, so a script that holds or waits for an approval has to be started
        // as a running task instead.
        fakeAgent->turns.push_back({std::move(events)});
        return tavrolo::testing::awaitTask(service->sendMessageWithStreaming({}, text, text));
    }

    // Declared first, so it is built before the other members and destroyed after them.
    tavrolo::testing::LogCapture log;
    QTemporaryDir home;
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    // Uses home and clock, which must therefore stay declared above it: members are initialised in
    // the order of their declaration. The folder's path is copied into the lambda.
    std::shared_ptr<ChatHistoryProvider> history = std::make_shared<ChatHistoryProvider>(
        std::make_shared<ChatHistoryRepository>(ChatHistoryDependencies{
            .applicationFolder = [folder = home.filePath(QStringLiteral("app"))] { return folder; },
            .documentsFolder = home.path(),
            .clock = clock,
            .pool = nullptr,
            .cloudSync = {}}));
    runtime::ServiceRegistry registry;
    std::shared_ptr<tavrolo::testing::FakeAgent> fakeAgent =
        std::make_shared<tavrolo::testing::FakeAgent>();
    std::shared_ptr<settings::SettingsNotifier> settingsNotifier = defaultSettingsNotifier();
    std::shared_ptr<agent::OwnerScopedToolOverrides> overrides =
        std::make_shared<agent::OwnerScopedToolOverrides>();
    std::shared_ptr<RecordingNavigationContext> navigation =
        std::make_shared<RecordingNavigationContext>();
    std::shared_ptr<AgentChatStateNotifier> notifier =
        std::make_shared<AgentChatStateNotifier>(clock);
    // Left empty here and created at the end of the constructor, when the registry is filled and
    // the notifier has its history.
    std::unique_ptr<AgentChatService> service;
};

} // namespace tavrolo::agent_chat
