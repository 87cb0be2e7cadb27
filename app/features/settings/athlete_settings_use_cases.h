#pragma once

#include "common/result.h"
#include "common/use_case.h"
#include "core/usecases/local_first_write_use_case.h"
#include "features/settings/athlete_settings.h"
#include "features/settings/athlete_settings_repository.h"

#include <QString>

#include <memory>

namespace tavrolo::settings {

struct SaveAthleteSettingsParams
{
    AthleteSettings settings;
};

struct SaveAthleteSettingsFailure
{
    QString message;
};

struct UpdatePowerZonesParams
{
    /// By the sport's name in lower case.
    ZonesByKey<PowerZone> zonesBySport;
    /// Watts.
    std::int64_t ftp = 0;
};

struct UpdateHeartRateZonesParams
{
    std::vector<HeartRateZone> zones;
    /// Beats per minute.
    std::int64_t maxHeartRate = 0;
};

struct UpdateAthleteSettingsFailure
{
    QString message;
};

struct SyncAthleteSettingsResult
{
    /// Whether the profile came from the cloud; never in this system.
    bool fromCloud = false;
};

struct SyncAthleteSettingsFailure
{
    QString message;
};

/// Stores a profile in the local store; the cloud leg is not enabled.
class SaveAthleteSettingsUseCase final
    : public usecases::LocalFirstWriteUseCase<SaveAthleteSettingsParams,
                                              SaveAthleteSettingsFailure,
                                              AbstractAthleteSettingsRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    QCoro::Task<void> writeLocal(const SaveAthleteSettingsParams &params) override;

    [[nodiscard]] QString logTag() const override
    {
        return QStringLiteral("SaveAthleteSettingsUseCase");
    }

    [[nodiscard]] SaveAthleteSettingsFailure
    mapFailure(const std::exception_ptr &error) const override;
};

/// The load that runs before the profile is read: the one-time import of the legacy file and
/// the local profile. Every error becomes the failure, never thrown.
class SyncAthleteSettingsUseCase final
    : public common::UseCase<common::Result<SyncAthleteSettingsResult, SyncAthleteSettingsFailure>,
                             common::NoParams>
{
public:
    SyncAthleteSettingsUseCase(std::shared_ptr<AbstractAthleteSettingsRepository> localRepository,
                               std::shared_ptr<AbstractAthleteSettingsRepository> cloudRepository);

    [[nodiscard]] QCoro::Task<common::Result<SyncAthleteSettingsResult, SyncAthleteSettingsFailure>>
    call(common::NoParams params = {}) override;

private:
    std::shared_ptr<AbstractAthleteSettingsRepository> m_localRepository;
    std::shared_ptr<AbstractAthleteSettingsRepository> m_cloudRepository;
};

/// Applies the zones a Garmin data export holds to the local profile. Every error becomes the
/// failure, never thrown.
class UpdateAthleteSettingsUseCase final
{
public:
    UpdateAthleteSettingsUseCase(
        std::shared_ptr<AbstractAthleteSettingsRepository> localRepository,
        std::shared_ptr<AbstractAthleteSettingsRepository> cloudRepository);

    [[nodiscard]] QCoro::Task<common::Result<void, UpdateAthleteSettingsFailure>>
    updatePowerZones(UpdatePowerZonesParams params);
    [[nodiscard]] QCoro::Task<common::Result<void, UpdateAthleteSettingsFailure>>
    updateHeartRateZones(UpdateHeartRateZonesParams params);

private:
    std::shared_ptr<AbstractAthleteSettingsRepository> m_localRepository;
    std::shared_ptr<AbstractAthleteSettingsRepository> m_cloudRepository;
};

} // namespace tavrolo::settings
