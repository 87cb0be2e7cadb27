#pragma once

#include "features/integrations/device_service.h"
#include "http/http_client.h"
#include "support/app_stores_fixture.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::activity_sync::testing {

using tavrolo::testing::awaitTask;
using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;

/// The stores of AppStoresTest and a backend client (every status below 500 an answer, as the
/// application's) on a fake server, in the test's registry.
class SyncTest : public tavrolo::testing::AppStoresTest
{
protected:
    SyncTest() { m_registry.put<http::HttpClient>(tavrolo::testing::backendClientOf(m_server)); }

    /// The query value of a recorded request.
    static QString queryValue(const RecordedRequest &request, const char *key)
    {
        return QUrlQuery(QUrl(QString::fromUtf8(request.target)))
            .queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    }

    tavrolo::testing::FakeHttpServer m_server;
    integrations::DeviceService m_devices{m_database};
};

} // namespace tavrolo::activity_sync::testing
