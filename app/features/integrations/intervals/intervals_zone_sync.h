#pragma once

#include "common/result.h"
#include "features/integrations/intervals/intervals_base_sync.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>

namespace tavrolo::settings {
class AbstractAthleteSettingsRepository;
}

namespace tavrolo::intervals {

class IntervalsApiClient;

struct SyncIntervalsZonesParams
{};

struct NetworkFailure
{
    QString message;
};

struct SaveFailure
{
    QString message;
};

/// Why the zones were not synced.
struct SyncZonesFailure
{
    std::variant<NetworkFailure, SaveFailure> failure;

    [[nodiscard]] const QString &message() const
    {
        return std::visit([](const auto &which) -> const QString & { return which.message; },
                          failure);
    }
};

/// Copies the service's heart-rate, pace and power zones, maximum heart rate and FTP into the
/// stored athlete settings (see mergeIntervalsSportSettings). An empty list touches nothing;
/// otherwise the merged settings are saved, also when nothing changed. Never throws.
class SyncIntervalsZonesUseCase final
{
public:
    SyncIntervalsZonesUseCase(
        std::shared_ptr<IntervalsApiClient> client,
        std::shared_ptr<settings::AbstractAthleteSettingsRepository> repository);

    QCoro::Task<common::Result<void, SyncZonesFailure>> call(SyncIntervalsZonesParams params = {});

private:
    std::shared_ptr<IntervalsApiClient> m_client;
    std::shared_ptr<settings::AbstractAthleteSettingsRepository> m_repository;
};

/// The zones step of the Intervals sync over the registry's athlete-settings store.
class IntervalsZoneSync final : public IntervalsZoneSyncPhase
{
public:
    explicit IntervalsZoneSync(runtime::ServiceRegistry &registry);

    QCoro::Task<std::optional<QString>>
    syncZones(std::shared_ptr<IntervalsApiClient> client) override;

private:
    runtime::ServiceRegistry *m_registry;
};

/// Registers IntervalsZoneSync as the sync's zones step.
void registerIntervalsZoneSync(runtime::ServiceRegistry &registry);

} // namespace tavrolo::intervals
