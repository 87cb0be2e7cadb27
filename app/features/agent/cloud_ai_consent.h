#pragma once

#include "runtime/runtime_fwd.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::agent {

/// The preference that records which disclosure of the cloud AI service the user accepted.
inline constexpr char cloudAiConsentKey[] = "ai.cloud_consent_version";
/// The disclosure now shown; an older accepted version counts as no consent.
inline constexpr int currentCloudAiConsentVersion = 2;
/// The header that tells the cloud AI service which disclosure the user accepted.
inline constexpr char cloudAiConsentHeader[] = "X-Tavrolo-Cloud-AI-Consent-Version";
/// The message of a cloud AI failure that asked for the disclosure again (an answer 428).
inline constexpr char consentRenewalMessage[] =
    "Cloud AI permission needs to be renewed. Try again to review the disclosure. If this "
    "continues, update Tavrolo.";

/// The accepted disclosure version in the preferences store it wraps; every read goes to the
/// store. Tells its listeners when consent is granted.
class CloudAiConsentPreferences final : public QObject
{
    Q_OBJECT

public:
    explicit CloudAiConsentPreferences(std::shared_ptr<platform::PreferencesStore> store);

    [[nodiscard]] bool hasCurrentConsent() const;
    /// Stores the current version unless it is stored already; then tells the listeners.
    QCoro::Task<void> grantCurrentConsent();

    /// Removes the stored version from the registered preferences store.
    static QCoro::Task<void> invalidateStoredConsent();
    /// The version stored in the registered preferences store; none when absent.
    static QCoro::Task<std::optional<int>> readStoredVersion();

signals:
    void consentGranted();

private:
    std::shared_ptr<platform::PreferencesStore> m_store;
};

/// The disclosure dialog, installed in the registry by the assistant's views. True only when
/// the user pressed the accept button.
struct CloudAiConsentPrompt
{
    std::function<QCoro::Task<bool>(QPointer<QObject> context)> show;
};

/// Shows the registered disclosure dialog over the context's window; false without one, or when
/// the user did not accept. Callers at the same time share the one dialog and its answer.
QCoro::Task<bool> showCloudAiConsentDialog(QPointer<QObject> context,
                                           runtime::ServiceRegistry &registry);

/// True when consent is in place on return: at once when the current version is stored,
/// otherwise after the user accepted the dialog over the context (still open), which stores it.
QCoro::Task<bool> ensureCloudAiConsent(QPointer<QObject> context,
                                       std::shared_ptr<CloudAiConsentPreferences> preferences,
                                       runtime::ServiceRegistry &registry);

} // namespace tavrolo::agent
