#pragma once

#include "data/database/oura_sensing_entities_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/oura_stress_entities_table.h"
#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/oura/oura_base_sync.h"
#include "http/http_client.h"
#include "http/http_interceptor.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/oura_backend_preset.h"
#include "support/temp_app_folder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::oura_integration::testing {

using tavrolo::testing::awaitTask;
using tavrolo::testing::OuraBackendPreset;
using tavrolo::testing::ScriptedResponse;

/// Signs every request in, as the application's authentication does.
class OuraBearerToken final : public http::HttpInterceptor
{
public:
    QCoro::Task<void> onRequest(http::HttpRequest &request) override
    {
        request.headers.set("Authorization",
                            QByteArray("Bearer ") + OuraBackendPreset::defaultToken);
        co_return;
    }
};

/// A JSON object written as text, for records that read best as JSON.
inline QJsonObject jsonObject(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

inline nlohmann::ordered_json json(const char *text)
{
    return nlohmann::ordered_json::parse(text);
}

/// A temporary application folder with its relational database and sample store, a signed-in
/// backend client (every status below 500 an answer, as the application's) on a fake server
/// with the Oura proxy, and the sync progress, all in a registry of the test's own.
class OuraSyncTest : public ::testing::Test
{
protected:
    OuraSyncTest()
    {
        http::HttpClientOptions options;
        options.baseUrl = m_server.baseUrl();
        options.validateStatus = [](int status) { return status < 500; };
        const auto client = std::make_shared<http::HttpClient>(options);
        client->addInterceptor(std::make_shared<OuraBearerToken>());
        m_registry.put<http::HttpClient>(client);
        m_registry.put<database::TavroloDatabase>(m_database);
        awaitTask(m_store->initialize());
        m_registry.put<samplestore::AbstractDuckDbService>(m_store);
        m_registry.put(m_progress);
    }

    void TearDown() override { awaitTask(m_store->close()); }

    /// Legs that do nothing, for runs that look at the Oura collections alone.
    static OuraSyncSteps quietSteps()
    {
        OuraSyncSteps steps;
        steps.continuousHr = [](common::DateTime, common::DateTime) -> QCoro::Task<void> {
            co_return;
        };
        steps.activity = [](common::DateTime,
                            common::DateTime,
                            integrations::DeviceService) -> QCoro::Task<void> { co_return; };
        steps.tags = [](common::DateTime, common::DateTime) -> QCoro::Task<void> { co_return; };
        return steps;
    }

    integrations::SyncOutcome sync(integrations::SyncRange range,
                                   OuraSyncSteps steps = quietSteps())
    {
        return awaitTask(ouraBaseSync(range, m_registry, std::move(steps)));
    }

    std::vector<database::OuraSleep> storedNights()
    {
        return awaitTask(m_database->select(database::OuraSleepsTable{}));
    }

    std::vector<database::OuraStressEntity> storedStressDays()
    {
        return awaitTask(m_database->select(database::OuraStressEntitiesTable{}));
    }

    std::vector<database::OuraSensingEntity> storedSensingDays()
    {
        return awaitTask(m_database->select(database::OuraSensingEntitiesTable{}));
    }

    /// The progress entry of a data type of the "oura" sync; none when it has none.
    std::optional<integrations::SyncDataTypeProgress> entry(integrations::SyncDataType type) const
    {
        const auto all = m_progress->getAllSyncProgress();
        const auto found = all.find(QStringLiteral("oura"));
        if (found == all.end())
            return std::nullopt;
        for (const auto &progress : found->second) {
            if (progress.dataType == type)
                return progress;
        }
        return std::nullopt;
    }

    bool logged(logging::LogLevel level, const QString &message) const
    {
        return m_log.messages(level).contains(message);
    }

    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    tavrolo::testing::FakeHttpServer m_server;
    OuraBackendPreset m_backend{m_server};
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<samplestore::DuckDBService> m_store =
        std::make_shared<samplestore::DuckDBService>();
    std::shared_ptr<integrations::SyncLoadingController> m_progress =
        std::make_shared<integrations::SyncLoadingController>(
            integrations::SyncLoadingController::Options{
                .preferences = std::make_shared<platform::InMemoryPreferencesStore>(),
                .now = {},
                .registry = &m_registry});
};

} // namespace tavrolo::oura_integration::testing
