#include "features/onboarding/onboarding_completion_store.h"

#include "config/tavrolo_config.h"
#include "platform/preferences_store.h"

#include <stdexcept>

namespace tavrolo::onboarding {

namespace {
QString storageKey()
{
    return config::namespacedStorageName(
        QString::fromLatin1(OnboardingCompletionStore::preferenceKey));
}
} // namespace

OnboardingCompletionStore::OnboardingCompletionStore(
    std::shared_ptr<platform::PreferencesStore> preferences)
    : m_preferences(std::move(preferences))
    , m_completed(std::make_unique<runtime::Rx<bool>>(false))
{}

bool OnboardingCompletionStore::isCompleted()
{
    const bool completed = m_preferences->getBool(storageKey()).value_or(false);
    m_completed->set(completed);
    return completed;
}

QCoro::Task<void> OnboardingCompletionStore::setCompleted()
{
    // A refused write must not look like a finished wizard: the next start would skip it.
    if (!m_preferences->trySetValue(storageKey(), true))
        throw std::runtime_error("Could not save onboarding completion");
    m_completed->set(true);
    co_return;
}

} // namespace tavrolo::onboarding
