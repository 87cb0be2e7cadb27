#pragma once

// Steps of the journeys through the assistant's chat page: its answers come from a fake
// language-model service reached through the cloud relay.
#include "features/agent_chat/agent_chat_state.h"
#include "features/settings/settings_model.h"

#include <QString>

#include <memory>

class QWidget;

namespace tavrolo::testing {
class FakeHttpServer;
}

namespace tavrolo::settings {
class SettingsNotifier;
}

namespace tavrolo::e2e {

/// While it lives the assistant's cloud relay is the fake service at `root`; then the settings
/// are as they were.
class RelayAt final
{
public:
    explicit RelayAt(const QString &root);
    ~RelayAt();

    RelayAt(const RelayAt &) = delete;
    RelayAt &operator=(const RelayAt &) = delete;

    [[nodiscard]] bool ready() const { return m_ready; }

private:
    std::shared_ptr<settings::SettingsNotifier> m_settings;
    settings::SettingsModel m_before;
    bool m_ready = false;
};

/// A backend that knows the signed-in user's record and nothing else.
void answerTheUserRecord(tavrolo::testing::FakeHttpServer &backend);

/// The cloud disclosure counts as accepted, as after the user's first "Accept".
void acceptCloudAi();

/// The disclosure forgotten: the next request asks again.
void forgetCloudAi();

/// The chat scope of the page: its session's holder.
[[nodiscard]] std::shared_ptr<agent_chat::AgentChatStateNotifier> sessionOf(QWidget *page);

/// Waits for the page's conversation to end with an answer whose text is `text`.
bool answered(QWidget *page, const QString &text);

/// The main window's chat page behind the narrow layout's "Tavrolo AI" tab (the window made narrow
/// first), or null when it did not show.
QWidget *openAssistantTab();

/// Types the text into the page's composer, as a user does, without sending it.
bool typeIntoChatField(QWidget *page, const QString &text);

} // namespace tavrolo::e2e
