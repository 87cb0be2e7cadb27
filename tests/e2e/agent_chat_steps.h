#pragma once

// Steps of the journeys through the assistant's chat page: its answers come from a fake
// language-model service reached through the cloud relay.
#include "features/agent_chat/agent_chat_state.h"
#include "features/settings/settings_model.h"
#include "support/fake_http_server.h"
#include "support/llm_preset.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace tavrolo::platform {
class PreferencesStore;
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

/// The recorded ride stored as yesterday's (imported unless a session of yesterday is stored):
/// its id and start; none when it could not be stored.
std::optional<std::pair<QString, QDateTime>> storedRideOfYesterday();

/// The chat page of a new "Tavrolo AI" window opened as the palette's "Ask Tavrolo AI" does,
/// asking `query` when it is not empty; null when none showed.
QWidget *openAskWindow(const QString &query = {});

/// Types the text into the page's composer, as a user does, without sending it.
bool typeIntoChatField(QWidget *page, const QString &text);

/// While it lives the user is signed in against a fake backend, has accepted the cloud
/// disclosure, and the assistant's answers come from the scripted model service `llm`.
class SignedInAssistant final
{
public:
    SignedInAssistant();
    ~SignedInAssistant();
    SignedInAssistant(const SignedInAssistant &) = delete;
    SignedInAssistant &operator=(const SignedInAssistant &) = delete;

    [[nodiscard]] bool ready() const { return m_relay.ready(); }

    /// How many requests reached the model service.
    [[nodiscard]] std::size_t asked() const { return model.requests().size(); }

    tavrolo::testing::FakeHttpServer backend;
    tavrolo::testing::FakeHttpServer model;
    tavrolo::testing::LlmPreset llm{model};

private:
    bool m_recordAnswered;
    SignedInBackend m_signedIn;
    RelayAt m_relay;
};

/// A journey signed in with the assistant answered by the scripted model service.
class AssistantJourney : public Journey
{
protected:
    void SetUp() override
    {
        Journey::SetUp();
        m_ai.emplace();
        ASSERT_TRUE(m_ai->ready());
    }

    void TearDown() override
    {
        Journey::TearDown();
        m_ai.reset();
    }

    /// Queues an answer streamed in small pieces, as a model writes it.
    void queueAnswer(const QString &text)
    {
        m_ai->llm.enqueueStream(tavrolo::testing::OpenAiStreamBuilder().text(text).done().bytes(),
                                24,
                                std::chrono::milliseconds(20));
    }

    std::optional<SignedInAssistant> m_ai;
};

/// Types the text into the page's composer and presses Return, as a user sends it.
bool sendFromChatField(QWidget *page, const QString &text);

/// The shown chat page inside `root`, once there is one; null otherwise.
QWidget *chatPageIn(QWidget *root);

/// The text of a request's last message to the model, without the stored data's context that
/// wraps the user's query when there is some, and without the attachments' block after it.
QString askedText(const nlohmann::ordered_json &requestBody);

/// Light and dark screenshots of the main window as it is now.
void shootBothThemes(const QString &name);

/// A journey through the chat: a fake backend that knows the user, a fake language-model service
/// and the cloud disclosure not yet accepted (forgotten again at the end).
class AgentChatJourney : public ThemedJourney
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Signs the user in against the fake backend and points the relay at the fake model service
    /// until the journey ends; false when the relay could not be pointed there.
    [[nodiscard]] bool signInWithTheModel();

    std::shared_ptr<platform::PreferencesStore> m_preferences;
    tavrolo::testing::FakeHttpServer m_backend;
    tavrolo::testing::FakeHttpServer m_model;
    tavrolo::testing::LlmPreset m_llm{m_model};

private:
    std::optional<SignedInBackend> m_signedIn;
    std::optional<RelayAt> m_relay;
};

} // namespace tavrolo::e2e
