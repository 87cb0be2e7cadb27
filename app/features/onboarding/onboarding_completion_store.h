#pragma once

#include "runtime/rx.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::onboarding {

/// Whether the first-run wizard has been completed, kept in the preference
/// "onboarding_completed" (false when missing).
class OnboardingCompletionStore final
{
public:
    static constexpr const char *preferenceKey = "onboarding_completed";

    explicit OnboardingCompletionStore(std::shared_ptr<platform::PreferencesStore> preferences);

    /// Reads the stored flag and publishes it on completed().
    bool isCompleted();
    /// Stores the flag and publishes it.
    QCoro::Task<void> setCompleted();

    /// The last value read or stored.
    [[nodiscard]] runtime::Rx<bool> &completed() { return *m_completed; }

private:
    std::shared_ptr<platform::PreferencesStore> m_preferences;
    std::unique_ptr<runtime::Rx<bool>> m_completed;
};

} // namespace tavrolo::onboarding
