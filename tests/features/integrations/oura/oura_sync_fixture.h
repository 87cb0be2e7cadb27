#pragma once

#include "data/database/oura_sensing_entities_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/oura_stress_entities_table.h"
#include "features/integrations/oura/oura_base_sync.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/oura_backend_preset.h"
#include "tests/features/integrations/provider_sync_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace tavrolo::oura_integration::testing {

using tavrolo::testing::awaitTask;
using tavrolo::testing::OuraBackendPreset;
using tavrolo::testing::ScriptedResponse;

/// A JSON object written as text, for records that read best as JSON.
inline QJsonObject jsonObject(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

inline nlohmann::ordered_json json(const char *text)
{
    return nlohmann::ordered_json::parse(text);
}

/// The Oura proxy on a fake backend, synced by a signed-in client (see ProviderSyncTest).
class OuraSyncTest : public integrations::testing::ProviderSyncTest<OuraBackendPreset>
{
protected:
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
};

} // namespace tavrolo::oura_integration::testing
