/*
 * Records the accepted disclosure version in the preferences store and obtains it through a
 * dialog. ensureCloudAiConsent reads the store first, then awaits the dialog and stores the
 * version after a yes. Callers that overlap share one answer object through a static pointer,
 * which a detached coroutine fills and clears.
 */
#include "features/agent/cloud_ai_consent.h"

#include "platform/preferences_store.h"
#include "runtime/one_shot.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <stdexcept>

namespace tavrolo::agent {

namespace {

// Throws instead of returning null, so the static consent functions can dereference the result;
// their callers get the exception when they await.
std::shared_ptr<platform::PreferencesStore> registeredPreferences()
{
    auto store = runtime::ServiceRegistry::instance().tryFind<platform::PreferencesStore>();
    if (!store)
        throw std::runtime_error("No preferences store is registered");
    return store;
}

std::optional<int> storedVersion(const platform::PreferencesStore &store)
{
    const std::optional<qint64> stored = store.getInt(QString::fromLatin1(cloudAiConsentKey));
    if (!stored)
        return std::nullopt;
    return static_cast<int>(*stored);
}

using PendingAnswer = runtime::OneShot<bool>;

// The one dialog shown while it is open: a second caller waits for the same answer instead of
// stacking a second dialog over the first.
std::shared_ptr<PendingAnswer> &pendingAnswer()
{
    static std::shared_ptr<PendingAnswer> pending;
    return pending;
}

// Takes its arguments by value because it runs detached: the coroutine frame then owns the prompt
// and the answer across the suspension, whatever happens to the caller.
QCoro::Task<void> askUser(QPointer<QObject> context,
                          CloudAiConsentPrompt prompt,
                          std::shared_ptr<PendingAnswer> answer)
{
    bool accepted = false;
    try {
        accepted = co_await prompt.show(context);
    } catch (...) {
        // A dialog that throws counts as a refusal, since the waiters still need an answer to go
        // on.
        accepted = false;
    }
    // The slot is emptied before the answer is set, so a waiter that asks again after its answer
    // opens a new dialog instead of joining the finished one.
    if (pendingAnswer() == answer)
        pendingAnswer().reset();
    answer->set(accepted);
}

} // namespace

CloudAiConsentPreferences::CloudAiConsentPreferences(
    std::shared_ptr<platform::PreferencesStore> store)
    : m_store(std::move(store))
{}

bool CloudAiConsentPreferences::hasCurrentConsent() const
{
    // Equality, not a minimum: with 2 as the current version a stored 1 or 3 is no consent, and an
    // empty optional equals no number.
    return storedVersion(*m_store) == currentCloudAiConsentVersion;
}

QCoro::Task<void> CloudAiConsentPreferences::grantCurrentConsent()
{
    if (hasCurrentConsent())
        co_return;
    m_store->setValue(QString::fromLatin1(cloudAiConsentKey), currentCloudAiConsentVersion);
    emit consentGranted();
}

QCoro::Task<void> CloudAiConsentPreferences::invalidateStoredConsent()
{
    registeredPreferences()->remove(QString::fromLatin1(cloudAiConsentKey));
    co_return;
}

QCoro::Task<std::optional<int>> CloudAiConsentPreferences::readStoredVersion()
{
    co_return storedVersion(*registeredPreferences());
}

QCoro::Task<bool> showCloudAiConsentDialog(QPointer<QObject> context,
                                           runtime::ServiceRegistry &registry)
{
    std::shared_ptr<PendingAnswer> answer = pendingAnswer();
    if (!answer) {
        const auto prompt = registry.tryFind<CloudAiConsentPrompt>();
        if (!prompt || !prompt->show)
            co_return false;
        answer = std::make_shared<PendingAnswer>();
        // Published before askUser starts, because a QCoro task runs at once up to its first
        // suspension and other callers may arrive while the dialog is open. The local pointer
        // keeps the answer alive even if askUser has already emptied the slot.
        pendingAnswer() = answer;
        runtime::fireAndForget(askUser(std::move(context), *prompt, answer),
                               QStringLiteral("Cloud AI consent dialog"));
    }
    co_return co_await PendingAnswer::wait(answer);
}

QCoro::Task<bool> ensureCloudAiConsent(QPointer<QObject> context,
                                       std::shared_ptr<CloudAiConsentPreferences> preferences,
                                       runtime::ServiceRegistry &registry)
{
    if (preferences->hasCurrentConsent())
        co_return true;
    // The QPointer turns null once its object is destroyed; consent that is already stored does
    // not need a context.
    if (!context)
        co_return false;
    const bool accepted = co_await showCloudAiConsentDialog(context, registry);
    if (!accepted)
        co_return false;
    co_await preferences->grantCurrentConsent();
    co_return true;
}

} // namespace tavrolo::agent
