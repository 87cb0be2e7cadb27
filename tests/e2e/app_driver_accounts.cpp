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

SignedInBackend::SignedInBackend(const QUrl &baseUrl, Sign sign)
    : m_repository(std::make_shared<authentication::testing::FakeAuthRepository>())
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
    if (sign == Sign::InAndSyncIntegrations)
        options.syncIntegrations = *registry.find<authentication::IntegrationsSync>(
            QString::fromLatin1(integrations::SyncFunction::tag));
    m_previousNotifier = registry.find<authentication::AuthNotifier>();
    m_notifier = std::make_shared<authentication::AuthNotifier>(m_repository, options);
    registry.remove<authentication::AuthNotifier>();
    registry.put(m_notifier);
    testing::awaitTask(m_notifier->initialize());
}

SignedInBackend::~SignedInBackend()
{
    auto &registry = runtime::ServiceRegistry::instance();
    if (m_previousNotifier) {
        registry.remove<authentication::AuthNotifier>();
        registry.put(m_previousNotifier);
    }
    registry.remove<http::HttpClient>();
    registry.put(m_previousClient);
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
