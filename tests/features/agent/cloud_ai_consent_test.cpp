/*
 * Checks when ensureCloudAiConsent shows its dialog, what it returns and what it leaves in the
 * preferences store. The fixture puts an in-memory store and a scripted prompt into the
 * process-wide service registry, and the preferences object works on that same store. A test
 * usually stores a version, starts ensure(), sets the prompt's answer and then awaits the task.
 * Version 2 is the current one throughout, so 1 or nothing leads to the dialog.
 */
#include "features/agent/cloud_ai_consent.h"

#include "platform/preferences_store.h"
#include "runtime/one_shot.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::agent {
namespace {

/// A prompt that counts how often it is shown and answers when the test says so.
struct ScriptedPrompt
{
    int shown = 0;
    // Held by shared pointer so that a waiting coroutine and the test use the same one-shot; the
    // test sets it to let the dialog finish.
    std::shared_ptr<runtime::OneShot<bool>> answer = std::make_shared<runtime::OneShot<bool>>();
};

class CloudAiConsentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The same store that m_preferences holds, so the static consent functions, which take no
        // store, and the object see one value.
        registry().put<platform::PreferencesStore>(m_store);
        // A local copy lets the lambda share ownership of the prompt instead of capturing the
        // fixture.
        const auto prompt = m_prompt;
        registry().put(std::make_shared<CloudAiConsentPrompt>(
            CloudAiConsentPrompt{.show = [prompt](QPointer<QObject>) -> QCoro::Task<bool> {
                // Captures belong to the lambda object, not to the coroutine frame. Both uses of
                // prompt come before the coroutine suspends, so nothing reads the capture
                // afterwards.
                ++prompt->shown;
                co_return co_await runtime::OneShot<bool>::wait(prompt->answer);
            }}));
    }

    // The registry outlives each test, so entries left behind would carry this test's store and
    // prompt into the next one.
    void TearDown() override
    {
        registry().remove<platform::PreferencesStore>();
        registry().remove<CloudAiConsentPrompt>();
    }

    static runtime::ServiceRegistry &registry() { return runtime::ServiceRegistry::instance(); }

    // Reads the key directly, past the preferences object; nullopt means that nothing was ever
    // written.
    [[nodiscard]] std::optional<qint64> stored() const
    {
        return m_store->getInt(QString::fromLatin1(cloudAiConsentKey));
    }

    void store(int version) { m_store->setValue(QString::fromLatin1(cloudAiConsentKey), version); }

    QCoro::Task<bool> ensure()
    {
        return ensureCloudAiConsent(&m_screen, m_preferences, registry());
    }

    // Must stay above m_preferences, whose initialiser uses it: members are initialised in
    // declaration order.
    std::shared_ptr<platform::InMemoryPreferencesStore> m_store =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::shared_ptr<CloudAiConsentPreferences> m_preferences =
        std::make_shared<CloudAiConsentPreferences>(m_store);
    std::shared_ptr<ScriptedPrompt> m_prompt = std::make_shared<ScriptedPrompt>();
    QObject m_screen;
};

TEST_F(CloudAiConsentTest, TheCurrentVersionAnswersAtOnceWithoutADialogEvenWithoutAScreen)
{
    store(2);
    EXPECT_TRUE(tavrolo::testing::awaitTask(ensure()));
    // A missing screen matters only when a dialog is needed; with current consent stored the
    // answer is still true.
    EXPECT_TRUE(
        tavrolo::testing::awaitTask(ensureCloudAiConsent(nullptr, m_preferences, registry())));
    EXPECT_EQ(m_prompt->shown, 0);
}

struct AnswerCase
{
    const char *name;
    std::optional<int> stored;
    bool accepts;
    // What the store must hold afterwards: declining leaves the old value untouched, so 1 stays 1
    // and nothing stays nothing.
    std::optional<qint64> storedAfter;
};

class CloudAiConsentAnswerTest : public CloudAiConsentTest,
                                 public ::testing::WithParamInterface<AnswerCase>
{};

TEST_P(CloudAiConsentAnswerTest, OnlyAnAcceptedDialogStoresTheCurrentVersion)
{
    if (GetParam().stored)
        store(*GetParam().stored);
    // The spy has to exist before the answer is set, or a signal sent on acceptance could be
    // missed.
    QSignalSpy granted(m_preferences.get(), &CloudAiConsentPreferences::consentGranted);
    auto asked = ensure();
    // The dialog opens during the call to ensure() itself, before anything is awaited. The check
    // is fatal because without a dialog the answer would reach nobody.
    ASSERT_EQ(m_prompt->shown, 1);
    m_prompt->answer->set(GetParam().accepts);

    EXPECT_EQ(tavrolo::testing::awaitTask(std::move(asked)), GetParam().accepts);
    EXPECT_EQ(stored(), GetParam().storedAfter);
    EXPECT_EQ(granted.count(), GetParam().accepts ? 1 : 0);
    EXPECT_EQ(m_preferences->hasCurrentConsent(), GetParam().accepts);
}

INSTANTIATE_TEST_SUITE_P(Answers,
                         CloudAiConsentAnswerTest,
                         ::testing::Values(AnswerCase{"olderAccepted", 1, true, 2},
                                           AnswerCase{"olderDeclined", 1, false, 1},
                                           AnswerCase{"noneAccepted", std::nullopt, true, 2},
                                           AnswerCase{
                                               "noneDeclined", std::nullopt, false, std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

// The second call starts while the first still waits for its answer, so it has to join the open
// dialog: one display, two true results.
TEST_F(CloudAiConsentTest, CallersAtTheSameTimeShareOneDialogAndItsAnswer)
{
    auto first = ensure();
    auto second = ensure();
    m_prompt->answer->set(true);

    EXPECT_TRUE(tavrolo::testing::awaitTask(std::move(first)));
    EXPECT_TRUE(tavrolo::testing::awaitTask(std::move(second)));
    EXPECT_EQ(m_prompt->shown, 1);
    EXPECT_EQ(stored(), 2);
}

// Two separate reasons for false: first a prompt without a screen to show it on, then a screen
// without a registered prompt.
TEST_F(CloudAiConsentTest, AClosedScreenOrNoDialogGivesFalseAndStoresNothing)
{
    EXPECT_FALSE(
        tavrolo::testing::awaitTask(ensureCloudAiConsent(nullptr, m_preferences, registry())));
    EXPECT_EQ(m_prompt->shown, 0);

    registry().remove<CloudAiConsentPrompt>();
    EXPECT_FALSE(tavrolo::testing::awaitTask(ensure()));
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(CloudAiConsentTest, GrantingTheCurrentVersionAgainWritesAndTellsNothing)
{
    store(2);
    QSignalSpy granted(m_preferences.get(), &CloudAiConsentPreferences::consentGranted);
    // Switched on after store(2), which writes through the same store.
    m_store->setRefusesWrites(true);
    tavrolo::testing::awaitTask(m_preferences->grantCurrentConsent());
    EXPECT_EQ(granted.count(), 0);
}

TEST_F(CloudAiConsentTest, InvalidatingRemovesTheStoredVersion)
{
    store(2);
    EXPECT_EQ(tavrolo::testing::awaitTask(CloudAiConsentPreferences::readStoredVersion()), 2);

    tavrolo::testing::awaitTask(CloudAiConsentPreferences::invalidateStoredConsent());

    EXPECT_EQ(tavrolo::testing::awaitTask(CloudAiConsentPreferences::readStoredVersion()),
              std::nullopt);
    EXPECT_FALSE(m_preferences->hasCurrentConsent());
}

} // namespace
} // namespace tavrolo::agent
