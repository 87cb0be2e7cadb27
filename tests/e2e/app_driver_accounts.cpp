// The driver's account step: the application signed in against a fake backend on loopback.
#include "authentication/auth_notifier.h"
#include "authentication/backend_client.h"
#include "features/integrations/sync_entry.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "tests/authentication/fake_auth_repository.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/shown_texts.h"

#include <QAbstractButton>

namespace tavrolo::e2e {

namespace {

using authentication::AuthNotifier;
using authentication::testing::FakeAuthRepository;

/// The account the journeys sign in with. The application keeps one sign-in notifier for its
/// whole life, and a view made while one journey was signed in (the Tavrolo AI tab's page, kept
/// for the life of the window) holds the notifier registered then: one notifier signed in and
/// out by every journey keeps such a view true to the journey that shows it.
struct JourneyAccount
{
    std::shared_ptr<FakeAuthRepository> repository = std::make_shared<FakeAuthRepository>();
    std::shared_ptr<AuthNotifier> notifier;
};

JourneyAccount &journeyAccount()
{
    static JourneyAccount account;
    return account;
}

} // namespace

SignedInBackend::SignedInBackend(const QUrl &baseUrl, Sign sign)
    : m_repository(sign == Sign::InWithNotifier ? journeyAccount().repository
                                                : std::make_shared<FakeAuthRepository>())
{
    auto &registry = runtime::ServiceRegistry::instance();
    m_repository->session = authentication::testing::sessionWithToken(QStringLiteral("e2e-token"));
    m_previousClient = registry.find<http::HttpClient>();
    registry.remove<http::HttpClient>();
    registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
        registry.find<http::RequestLogProvider>(), m_repository, baseUrl, nullptr));
    if (sign == Sign::ClientOnly)
        return;
    authentication::AuthNotifierOptions options;
    options.backendClient = [] {
        return runtime::ServiceRegistry::instance().tryFind<http::HttpClient>();
    };
    m_previousNotifier = registry.find<AuthNotifier>();
    if (sign == Sign::InAndSyncIntegrations) {
        // The sync belongs to the application as it runs now: a notifier of this journey's own.
        options.syncIntegrations = *registry.find<authentication::IntegrationsSync>(
            QString::fromLatin1(integrations::SyncFunction::tag));
        m_notifier = std::make_shared<AuthNotifier>(m_repository, options);
    } else {
        JourneyAccount &account = journeyAccount();
        if (!account.notifier)
            account.notifier = std::make_shared<AuthNotifier>(m_repository, options);
        m_notifier = account.notifier;
    }
    registry.remove<AuthNotifier>();
    registry.put(m_notifier);
    const bool reused = m_notifier->isInitialized();
    testing::awaitTask(m_notifier->initialize());
    // A notifier tells its listeners when it first starts: the account's, signed in once more,
    // tells the views that hold it now.
    if (reused)
        emit m_notifier->changed();
}

SignedInBackend::~SignedInBackend()
{
    auto &registry = runtime::ServiceRegistry::instance();
    if (m_previousNotifier) {
        registry.remove<AuthNotifier>();
        registry.put(m_previousNotifier);
    }
    registry.remove<http::HttpClient>();
    registry.put(m_previousClient);
    // What still holds the journeys' account sees it signed out until the next journey signs in.
    if (m_notifier && m_notifier == journeyAccount().notifier)
        testing::awaitTask(m_notifier->signOut());
}

authentication::testing::FakeAuthRepository &SignedInBackend::repository() const
{
    return *m_repository;
}

const std::shared_ptr<authentication::AuthNotifier> &SignedInBackend::notifier() const
{
    return m_notifier;
}

QString integrationCardButtonText(const QString &provider)
{
    auto *button = qobject_cast<QAbstractButton *>(
        visibleWidget(QStringLiteral("integration_card_button_") + provider));
    return button ? button->text() : QStringLiteral("<none>");
}

QString syncCardMisses(const QStringList &lines, std::chrono::milliseconds timeout)
{
    QStringList seen;
    const bool shown = waitUntil(
        [&] {
            QWidget *card = pointAtSyncIndicator();
            if (!card)
                return false;
            const QString text = shownTexts(card).join(u'|');
            if (!seen.contains(text))
                seen << text;
            return std::ranges::any_of(
                lines, [&text](const QString &line) { return text.contains(line); });
        },
        timeout);
    return shown ? QString() : seen.join(u'/');
}

} // namespace tavrolo::e2e
