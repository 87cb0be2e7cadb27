#pragma once

#include "features/integrations/integration_services.h"
#include "http/http_client.h"
#include "http/http_interceptor.h"
#include "platform/preferences_store.h"
#include "support/app_stores_fixture.h"
#include "support/fake_http_server.h"
#include "tests/features/integrations/sync_progress_fixture.h"

#include <memory>
#include <utility>

namespace tavrolo::integrations::testing {

/// Signs every request in with the token, as the application's authentication does.
class BearerToken final : public http::HttpInterceptor
{
public:
    explicit BearerToken(QByteArray token)
        : m_token(std::move(token))
    {}

    QCoro::Task<void> onRequest(http::HttpRequest &request) override
    {
        request.headers.set("Authorization", QByteArray("Bearer ") + m_token);
        co_return;
    }

private:
    QByteArray m_token;
};

/// The stores of AppStoresTest, a signed-in backend client on a fake server with the
/// provider's backend preset, and the sync progress, all in the test's registry.
template<typename BackendPreset>
class ProviderSyncTest : public tavrolo::testing::AppStoresTest
{
protected:
    ProviderSyncTest()
    {
        m_client->addInterceptor(std::make_shared<BearerToken>(BackendPreset::defaultToken));
        m_registry.put<http::HttpClient>(m_client);
        m_registry.put(m_progress);
    }

    tavrolo::testing::FakeHttpServer m_server;
    BackendPreset m_backend{m_server};
    std::shared_ptr<http::HttpClient> m_client = tavrolo::testing::backendClientOf(m_server);
    std::shared_ptr<integrations::SyncLoadingController> m_progress =
        inMemorySyncProgress(m_registry);
};

} // namespace tavrolo::integrations::testing
