/*
 * Keeps the signed-in user and their backend record in step with the authentication repository and
 * emits changed() when listeners should read them again. Start-up waits for the restored session,
 * refreshes it if expired, loads the record for a bounded time and only then subscribes to later
 * session events. Sign-in, sign-up, sign-out and reload update the same user and record. A
 * generation number, raised with each record change, keeps a slow start-up load from overwriting
 * newer state.
 */
#include "authentication/auth_notifier.h"

#include "authentication/user_record.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/one_shot.h"
#include "runtime/tasks.h"

#include <QPointer>

namespace tavrolo::authentication {

namespace {
// The shortest time between two loads made by reload(); calls in between use the record already
// held.
constexpr std::chrono::seconds reloadInterval{30};

using RecordSlot = std::optional<std::optional<TavroloUserInfo>>;

// Loads the record and reports on both shots: `race` learns that the load won, `loaded` that
// it has finished at all.
QCoro::Task<void> loadRecordInto(std::shared_ptr<http::HttpClient> client,
                                 std::shared_ptr<runtime::OneShot<bool>> race,
                                 std::shared_ptr<runtime::OneShot<bool>> loaded,
                                 std::shared_ptr<RecordSlot> slot)
{
    *slot = co_await getMe(std::move(client));
    // The slot is filled before either shot is set, so whoever wakes up can read it.
    race->set(true);
    loaded->set(true);
}
} // namespace

AuthNotifier::AuthNotifier(std::shared_ptr<AuthRepository> repository, AuthNotifierOptions options)
    : m_repository(std::move(repository))
    , m_options(std::move(options))
{
    // Later code calls the clock without a null check, so it is settled here.
    if (!m_options.clock)
        m_options.clock = runtime::Clock::shared();
    if (m_options.syncIntegrations)
        m_sync = *m_options.syncIntegrations;
}

AuthNotifier::~AuthNotifier() = default;

AuthUserNotice AuthNotifier::sessionExpiredNotice()
{
    return AuthUserNotice{
        QStringLiteral("Session expired"),
        QStringLiteral("Couldn't restore your session. Please sign in again to continue."),
        true};
}

// Asks the provider at each use and keeps nothing. The result may be null, which deleteSelf()
// checks for.
std::shared_ptr<http::HttpClient> AuthNotifier::backendClient() const
{
    return m_options.backendClient ? m_options.backendClient() : nullptr;
}

void AuthNotifier::setUserRecord(std::optional<TavroloUserInfo> record)
{
    // Makes a start-up load still under way outdated: if it took number 4 and a sign-out raises it
    // to 5, the late record for 4 is dropped instead of bringing the old user's data back.
    ++m_recordGeneration;
    m_userRecord = std::move(record);
}

void AuthNotifier::dispose()
{
    m_subscription.cancel();
}

QCoro::Task<void> AuthNotifier::initialize()
{
    // The notifier can be destroyed during any co_await. QPointer turns null when that happens, so
    // members may be touched only after testing self again; the other coroutines here follow the
    // same rule.
    QPointer<AuthNotifier> self(this);
    co_await m_repository->waitUntilRestored();
    if (!self)
        co_return;
    const auto session = m_repository->getCurrentSession();
    if (!session) {
        m_user.reset();
        setUserRecord(std::nullopt);
    } else {
        m_user = session->user;
        // An expired session is renewed before the record is requested, as safeRefresh() loads the
        // record itself once it has succeeded.
        if (m_repository->isSessionExpired()) {
            co_await safeRefresh();
        } else {
            co_await loadRecordAtStart();
            if (!self)
                co_return;
            // Read again, since the session may have changed while the record was loading.
            m_user = m_repository->getCurrentUser();
        }
    }
    if (!self)
        co_return;
    // The callback captures the guarded pointer, not this, because it may be called after the
    // notifier is gone. onAuthStateChange() takes the change by value, so the coroutine does not
    // depend on the caller's reference.
    m_subscription = m_repository->authStateChanges([self](const AuthStateChange &change) {
        if (self)
            runtime::fireAndForget(self->onAuthStateChange(change),
                                   QStringLiteral("AuthNotifier state change"));
    });
    if (!m_initialized) {
        // Set before the signal: a listener that calls getActiveUser() in response would otherwise
        // get nothing.
        m_initialized = true;
        emit changed();
    }
}

QCoro::Task<void> AuthNotifier::safeRefresh()
{
    QPointer<AuthNotifier> self(this);
    // Remembered now because the failure path clears m_user before it decides on the notice.
    const bool hadUser = m_user.has_value();
    const auto refreshed = co_await m_repository->refreshSession();
    if (!self)
        co_return;
    if (refreshed.isFailure()) {
        logging::getLogger().warning(
            QStringLiteral("Failed to refresh session, clearing auth state"),
            refreshed.errorOrNull()->toString());
        // The local state is cleared before the sign-out is awaited, so the user counts as signed
        // out even if that fails.
        m_user.reset();
        setUserRecord(std::nullopt);
        const auto signedOut = co_await m_repository->signOut();
        if (!self)
            co_return;
        if (signedOut.isFailure()) {
            logging::getLogger().error(QStringLiteral("Failed to sign out after refresh error"),
                                       signedOut.errorOrNull()->toString());
        }
        // The notice is only for someone whose session was lost; with no known user there is
        // nothing to explain.
        if (hadUser)
            m_startupNotice = sessionExpiredNotice();
        co_return;
    }
    if (const auto session = m_repository->getCurrentSession()) {
        m_user = session->user;
        co_await loadRecordAtStart();
    }
}

// Lets the record's load race a timer and returns when either ends. In time, the record is stored
// here; otherwise finishRecordInBackground() takes over the same load, so the request is not sent
// twice.
QCoro::Task<void> AuthNotifier::loadRecordAtStart()
{
    QPointer<AuthNotifier> self(this);
    auto race = std::make_shared<runtime::OneShot<bool>>();
    auto loaded = std::make_shared<runtime::OneShot<bool>>();
    // The outer optional stays empty until the load ends, and the inner one is empty when the
    // backend gave no record. Shared ownership lets the load write its result even after the
    // notifier is gone.
    auto slot = std::make_shared<RecordSlot>();
    const int generation = ++m_recordGeneration;
    runtime::fireAndForget(loadRecordInto(backendClient(), race, loaded, slot),
                           QStringLiteral("AuthNotifier user record"));
    // The timer holds just the shot, not the notifier, so it may fire after the notifier's
    // destruction.
    const int timer =
        m_options.clock->startTimer(m_options.startupRecordBound, [race]() { race->set(false); });
    const bool inTime = co_await runtime::OneShot<bool>::wait(race);
    if (!self)
        co_return;
    m_options.clock->cancelTimer(timer);
    if (inTime) {
        // The two stars pass the shared pointer and the outer optional. What is assigned is the
        // inner optional, so an answer without a record clears m_userRecord.
        if (generation == m_recordGeneration)
            m_userRecord = **slot;
        co_return;
    }
    // A silent backend must not hold the app at its loading screen for the whole connect
    // time-out: go on without the record and fill it in when it comes.
    logging::getLogger().info(
        QStringLiteral("AuthNotifier: user record is still loading; continuing start-up"));
    runtime::fireAndForget(finishRecordInBackground(generation, loaded, slot),
                           QStringLiteral("AuthNotifier user record"));
}

QCoro::Task<void>
AuthNotifier::finishRecordInBackground(int generation,
                                       std::shared_ptr<runtime::OneShot<bool>> loaded,
                                       std::shared_ptr<RecordSlot> slot)
{
    QPointer<AuthNotifier> self(this);
    // Waits on loaded, not race: the timer has already settled race, while loaded is set only when
    // the record is there.
    co_await runtime::OneShot<bool>::wait(loaded);
    if (!self || generation != m_recordGeneration)
        co_return;
    m_userRecord = **slot;
    // Before start-up is complete no signal is needed, because initialize() emits one at its end.
    if (m_initialized)
        emit changed();
}

QCoro::Task<void> AuthNotifier::onAuthStateChange(AuthStateChange change)
{
    QPointer<AuthNotifier> self(this);
    logging::getLogger().debug(
        QStringLiteral("Auth state changed: ") + toString(change.event)
        + QStringLiteral(", session: ")
        + (change.session ? QStringLiteral("true") : QStringLiteral("false")));
    switch (change.event) {
    case AuthChangeEvent::SignedOut:
        m_user.reset();
        setUserRecord(std::nullopt);
        emit changed();
        co_return;
    case AuthChangeEvent::InitialSession:
    case AuthChangeEvent::SignedIn:
    case AuthChangeEvent::TokenRefreshed: {
        // An event that should bring a session but has none leaves the current state as it is.
        if (!change.session)
            co_return;
        // A refreshed token keeps the user and the integrations already synced for them.
        const bool entered = change.event != AuthChangeEvent::TokenRefreshed;
        if (entered)
            m_user = change.session->user;
        auto record = co_await getMe(backendClient());
        if (!self)
            co_return;
        setUserRecord(std::move(record));
        // The repository is asked again because the event's session may be outdated once the
        // record has arrived.
        m_user = m_repository->getCurrentUser();
        emit changed();
        // The signal comes first, so listeners see the new user without waiting for the
        // integrations.
        if (entered)
            co_await syncAllIntegrations();
        co_return;
    }
    case AuthChangeEvent::Other:
        co_return;
    }
}

// Fetches the record of the user who just signed in or up; the failure's text when the fetch
// threw. The record is kept only while this notifier still exists.
QCoro::Task<std::optional<QString>> AuthNotifier::loadUserRecordAfterEntry()
{
    QPointer<AuthNotifier> self(this);
    try {
        auto record = co_await getMe(backendClient());
        if (self)
            setUserRecord(std::move(record));
    } catch (const std::exception &e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

QCoro::Task<AuthResult<AuthResponse>> AuthNotifier::signInWithEmailAndPassword(QString email,
                                                                               QString password)
{
    // The repository's task is passed on without being awaited, so that sign-in and sign-up share
    // the handling in enter().
    return enter(m_repository->signInWithEmailAndPassword(email, password), EntryKind::SignIn);
}

QCoro::Task<AuthResult<AuthResponse>> AuthNotifier::signUpWithEmailAndPassword(QString email,
                                                                               QString password)
{
    return enter(m_repository->signUpWithEmailAndPassword(email, password), EntryKind::SignUp);
}

// Sign-in must end with a session and a record; sign-up may wait for the address to be
// confirmed (no session yet) and keeps its session when only the record failed to load.
QCoro::Task<AuthResult<AuthResponse>>
AuthNotifier::enter(QCoro::Task<AuthResult<AuthResponse>> request, EntryKind kind)
{
    QPointer<AuthNotifier> self(this);
    auto outcome = co_await std::move(request);
    // A failed request is returned unchanged and touches neither the user nor the record.
    if (outcome.isFailure() || !self)
        co_return outcome;
    const bool signIn = kind == EntryKind::SignIn;
    const AuthResponse response = *outcome.dataOrNull();
    const auto &session = response.session;
    // The response's own user takes precedence over the session's; with neither, user is empty and
    // a sign-in is refused below.
    const std::optional<AuthUser> user = response.user ? response.user
                                         : session     ? session->user
                                                       : std::nullopt;
    if (signIn && (!session || session->accessToken.isEmpty() || !user)) {
        co_return common::Failure{AuthFailure{
            AuthFailureKind::NoSession, QStringLiteral("No session created"), std::nullopt}};
    }
    // A sign-up awaiting confirmation ends here as a success, with no user set and no signal.
    if (!session)
        co_return outcome;
    m_user = user;
    const std::optional<QString> profileError = co_await loadUserRecordAfterEntry();
    if (profileError) {
        logging::getLogger().error(
            signIn ? QStringLiteral("Failed to fetch user profile after sign in")
                   : QStringLiteral("Failed to fetch user profile after sign up"),
            *profileError);
        if (signIn) {
            co_return common::Failure{
                AuthFailure{AuthFailureKind::Unknown,
                            QStringLiteral("Could not load user profile after sign in"),
                            *profileError}};
        }
    }
    // After the load above only local values were used, so testing self here is early enough.
    if (!self)
        co_return outcome;
    emit changed();
    co_return outcome;
}

QCoro::Task<void> AuthNotifier::signOut()
{
    QPointer<AuthNotifier> self(this);
    const auto outcome = co_await m_repository->signOut();
    if (!self)
        co_return;
    if (outcome.isFailure()) {
        logging::getLogger().error(QStringLiteral("Sign out failed: ")
                                   + outcome.errorOrNull()->toString());
    }
    // Cleared even when the repository reported a failure: the user asked to leave, and the
    // failure is only logged.
    m_user.reset();
    setUserRecord(std::nullopt);
    emit changed();
}

QCoro::Task<std::optional<QString>> AuthNotifier::idToken()
{
    // Returns the token the repository holds now and starts no refresh. The caller gets nothing
    // both without a user and when reading the token throws.
    if (!m_user)
        co_return std::nullopt;
    try {
        co_return m_repository->getCurrentToken();
    } catch (const std::exception &e) {
        logging::getLogger().error(QStringLiteral("Failed to get access token"),
                                   QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<TavroloUserInfo>> AuthNotifier::getActiveUser()
{
    if (!m_initialized) {
        logging::getLogger().warning(
            QStringLiteral("getActiveUser() called before initialization complete"));
        co_return std::nullopt;
    }
    // A copy: QCoro moves from a non-const lvalue given to co_return.
    std::optional<TavroloUserInfo> record = m_userRecord;
    co_return record;
}

QCoro::Task<std::vector<IntegrationWithMethod>> AuthNotifier::getActiveIntegrations()
{
    QPointer<AuthNotifier> self(this);
    if (!m_initialized) {
        logging::getLogger().warning(
            QStringLiteral("getActiveIntegrations() called before initialization"));
        co_return {};
    }
    // No signal is requested, as the caller receives the list directly. If reload() skips because
    // of its interval, the list comes from the record already held.
    co_await reload(false);
    if (!self || !m_userRecord)
        co_return {};
    // Copied so that co_return cannot move the list out of the stored record.
    std::vector<IntegrationWithMethod> integrations = m_userRecord->integrations;
    co_return integrations;
}

QCoro::Task<void> AuthNotifier::reload(bool notify)
{
    QPointer<AuthNotifier> self(this);
    const QDateTime now = m_options.clock->now();
    // After a reload at 12:00:00, a call at 12:00:29 stops here because 12:00:00 is later than
    // 11:59:59. At 12:00:30 the two times are equal and the load runs. A skipped call emits no
    // signal either.
    if (m_lastReload && *m_lastReload > now.addSecs(-reloadInterval.count()))
        co_return;
    // Noted before the load is awaited, so a second call made meanwhile returns at once instead of
    // sending another request.
    m_lastReload = now;
    if (const auto session = m_repository->getCurrentSession()) {
        m_user = session->user;
        auto record = co_await getMe(backendClient());
        if (!self)
            co_return;
        setUserRecord(std::move(record));
    } else {
        m_user.reset();
        setUserRecord(std::nullopt);
    }
    if (notify)
        emit changed();
}

QCoro::Task<void> AuthNotifier::syncAllIntegrations()
{
    QPointer<AuthNotifier> self(this);
    // The list is fetched before m_sync is tested, so the record may be reloaded even when no sync
    // function is set.
    auto integrations = co_await getActiveIntegrations();
    if (!self || !m_sync)
        co_return;
    co_await m_sync(std::move(integrations));
}

QCoro::Task<common::Result<void, QString>> AuthNotifier::deleteSelf()
{
    QPointer<AuthNotifier> self(this);
    const auto client = backendClient();
    if (!client)
        co_return common::Failure{QStringLiteral("The backend client is not available")};
    // Either source is enough: the repository may know a user that this notifier has not taken
    // over yet.
    if (!m_user && !m_repository->getCurrentUser())
        co_return common::Failure{QStringLiteral("No user logged in")};
    const http::HttpResult answer = co_await client->del(QStringLiteral("/api/users/me"));
    // Reported when the notifier vanished during the request, whatever the server answered.
    if (!self)
        co_return common::Failure{QStringLiteral("Cancelled")};
    if (answer.isFailure())
        co_return common::Failure{answer.errorOrNull()->message};
    const int status = answer.dataOrNull()->statusCode;
    // Only these three codes count as accepted and end the local session. Any other answer, for
    // example 206, leaves the user signed in and is named in the failure text.
    if (status == 200 || status == 202 || status == 204) {
        co_await signOut();
        co_return common::noValueSuccess;
    }
    co_return common::Failure{QStringLiteral("Failed to delete account, %1").arg(status)};
}

} // namespace tavrolo::authentication
