#pragma once

#include <QObject>
#include <QString>

#ifndef Q_MOC_RUN
#include "authentication/auth_repository.h"
#include "authentication/tavrolo_user.h"
#endif
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::authentication {

/// A one-shot notice for the start-up screen.
struct AuthUserNotice
{
    QString title;
    QString message;
    bool offersSignIn = false;

    bool operator==(const AuthUserNotice &) const = default;
};

/// Syncs the given connected integrations (the integration framework registers it in the
/// service registry under the tag "syncFunction"; the shell hands it to the notifier).
using IntegrationsSync = std::function<QCoro::Task<void>(std::vector<IntegrationWithMethod>)>;

struct AuthNotifierOptions
{
    /// The shared backend client, asked at each use (a soft restart replaces it); unset or
    /// null: no backend record is loaded.
    std::function<std::shared_ptr<http::HttpClient>()> backendClient;
    /// Unset: signing in syncs nothing.
    std::optional<IntegrationsSync> syncIntegrations;
    /// Null: the shared clock.
    std::shared_ptr<runtime::Clock> clock;
    /// How long start-up waits for the user record before it goes on; the load finishes in
    /// the background.
    std::chrono::milliseconds startupRecordBound{std::chrono::seconds(3)};
};

/// The app-wide sign-in state: the signed-in user, the backend's record of them, whether
/// start-up has finished, and a one-shot start-up notice. Emits changed() on every move.
class AuthNotifier final : public QObject
{
    Q_OBJECT

public:
    explicit AuthNotifier(std::shared_ptr<AuthRepository> repository,
                          AuthNotifierOptions options = {});
    ~AuthNotifier() override;

    /// Restores the session, loads the record and listens to the sign-in state.
    QCoro::Task<void> initialize();

    QCoro::Task<AuthResult<AuthResponse>> signInWithEmailAndPassword(QString email,
                                                                     QString password);
    QCoro::Task<AuthResult<AuthResponse>> signUpWithEmailAndPassword(QString email,
                                                                     QString password);
    /// Always ends signed out here.
    QCoro::Task<void> signOut();
    QCoro::Task<std::optional<QString>> idToken();
    QCoro::Task<std::optional<TavroloUserInfo>> getActiveUser();
    QCoro::Task<std::vector<IntegrationWithMethod>> getActiveIntegrations();
    /// Loads the record again unless it was loaded in the last 30 seconds.
    QCoro::Task<void> reload(bool notify = true);
    /// Deletes the account on the backend and signs out; the failure's text otherwise.
    QCoro::Task<common::Result<void, QString>> deleteSelf();
    QCoro::Task<void> syncAllIntegrations();

    void clearStartupNotice() { m_startupNotice.reset(); }

    void dispose();

    [[nodiscard]] const std::optional<AuthUser> &user() const { return m_user; }

    [[nodiscard]] const std::optional<TavroloUserInfo> &userRecord() const { return m_userRecord; }

    [[nodiscard]] bool isInitialized() const { return m_initialized; }

    [[nodiscard]] const std::optional<AuthUserNotice> &startupNotice() const
    {
        return m_startupNotice;
    }

    [[nodiscard]] static AuthUserNotice sessionExpiredNotice();

signals:
    void changed();

private:
    std::shared_ptr<http::HttpClient> backendClient() const;
    QCoro::Task<void> safeRefresh();
    QCoro::Task<void> loadRecordAtStart();
    QCoro::Task<void>
    finishRecordInBackground(int generation,
                             std::shared_ptr<runtime::OneShot<bool>> loaded,
                             std::shared_ptr<std::optional<std::optional<TavroloUserInfo>>> slot);
    QCoro::Task<void> onAuthStateChange(AuthStateChange change);
    enum class EntryKind { SignIn, SignUp };
    QCoro::Task<AuthResult<AuthResponse>> enter(QCoro::Task<AuthResult<AuthResponse>> request,
                                                EntryKind kind);
    QCoro::Task<std::optional<QString>> loadUserRecordAfterEntry();
    void setUserRecord(std::optional<TavroloUserInfo> record);

    std::shared_ptr<AuthRepository> m_repository;
    AuthNotifierOptions m_options;
    IntegrationsSync m_sync;
    StreamSubscription m_subscription;
    std::optional<QDateTime> m_lastReload;
    std::optional<TavroloUserInfo> m_userRecord;
    std::optional<AuthUser> m_user;
    bool m_initialized = false;
    std::optional<AuthUserNotice> m_startupNotice;
    int m_recordGeneration = 0;
};

} // namespace tavrolo::authentication
