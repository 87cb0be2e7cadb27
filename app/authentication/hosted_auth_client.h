#pragma once

#include "authentication/broadcast_stream.h"
#include "authentication/hosted_auth_types.h"
#include "common/result.h"
#include "runtime/runtime_fwd.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::platform {
class SecureStore;
}

namespace tavrolo::authentication {

template<typename T>
using HostedAuthResult = common::Result<T, HostedAuthError>;

struct HostedAuthClientOptions
{
    /// The project URL of the service.
    QUrl url;
    /// The project's public client key, sent with every call.
    QString clientKey;
    /// Holds the session between runs (never the plain preferences).
    std::shared_ptr<platform::SecureStore> secureStore;
    /// Null: the shared clock.
    std::shared_ptr<runtime::Clock> clock;
    /// Renews the access token shortly before it expires.
    bool autoRefreshToken = true;
};

/// Our client of the hosted authentication service (REST): e-mail and password sign-in,
/// sign-up with the PKCE flow, sign-out, refresh, and the state stream. It keeps the session,
/// stores it in the secure store and renews it by itself. GUI thread only.
class HostedAuthClient final
{
public:
    explicit HostedAuthClient(HostedAuthClientOptions options);
    ~HostedAuthClient();
    HostedAuthClient(const HostedAuthClient &) = delete;
    HostedAuthClient &operator=(const HostedAuthClient &) = delete;

    /// Whether the options name a sign-in server; without one every request fails at once with
    /// the code "not_configured".
    [[nodiscard]] bool isConfigured() const;

    /// Restores the stored session and announces it (or its absence) as the initial session.
    QCoro::Task<void> initialize();
    /// Completes when initialize() has finished; at once when it was never started.
    QCoro::Task<void> waitUntilInitialized();

    QCoro::Task<HostedAuthResult<HostedAuthResponse>> signInWithPassword(QString email,
                                                                         QString password);
    QCoro::Task<HostedAuthResult<HostedAuthResponse>> signUp(QString email, QString password);
    /// Ends the session on the service (all devices) and here; a session the service no
    /// longer knows counts as ended.
    QCoro::Task<HostedAuthResult<void>> signOut();
    /// Renews the session; overlapping calls share one request.
    QCoro::Task<HostedAuthResult<HostedAuthResponse>> refreshSession();

    [[nodiscard]] const std::optional<HostedSession> &currentSession() const { return m_session; }

    [[nodiscard]] std::optional<HostedUser> currentUser() const;
    [[nodiscard]] QDateTime now() const;

    /// A new listener first receives the latest state.
    [[nodiscard]] StreamSubscription
    onAuthStateChange(std::function<void(const HostedAuthState &)> listener);

    /// The secure-store keys of the session and of the PKCE code verifier.
    [[nodiscard]] static QString sessionStorageKey();
    [[nodiscard]] static QString codeVerifierStorageKey();

private:
    struct Private;
    std::unique_ptr<Private> d;
    std::optional<HostedSession> m_session;

    using PendingRefresh = runtime::OneShot<HostedAuthResult<HostedAuthResponse>>;

    QCoro::Task<HostedAuthResult<HostedAuthResponse>> postForSession(QString path,
                                                                     QString grantType,
                                                                     nlohmann::ordered_json body,
                                                                     HostedAuthEvent event);
    QCoro::Task<void> runRefresh(std::shared_ptr<PendingRefresh> pending);
    QCoro::Task<void> runAutoRefresh();
    QCoro::Task<void> setSession(std::optional<HostedSession> session, HostedAuthEvent event);
    void scheduleRefresh(std::optional<std::chrono::milliseconds> delay = std::nullopt);
};

} // namespace tavrolo::authentication
