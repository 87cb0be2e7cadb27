#pragma once

#include "data/database/database_fwd.h"
#include "features/settings/athlete_settings.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::settings {

/// The store of the athlete settings. Every operation may fail with the store's error. The
/// zone updates given here load and then save through this object, so it must outlive them (the
/// registry and the callers hold stores as shared pointers); the SQLite store overrides them.
class AbstractAthleteSettingsRepository
{
public:
    virtual ~AbstractAthleteSettingsRepository() = default;

    /// The stored settings; nothing when none were ever saved. Throws when the stored row
    /// cannot be read.
    virtual QCoro::Task<std::optional<AthleteSettings>> getSettings() = 0;
    /// The stored settings, or the defaults when none were ever saved; nothing is written.
    virtual QCoro::Task<AthleteSettings> loadAthleteSettings();
    /// Saves the settings, stamping their save times, and returns them as stored.
    virtual QCoro::Task<AthleteSettings> saveSettings(AthleteSettings settings) = 0;
    /// Replaces the heart-rate zones and the maximum heart rate.
    virtual QCoro::Task<void> updateHeartRateZonesFromGarmin(std::vector<HeartRateZone> zones,
                                                             std::int64_t maxHeartRate);
    /// Replaces the power zones by the cycling ones (else the first sport's), the FTP and the
    /// session-specific power zones by the whole map. An empty map fails and stores nothing.
    virtual QCoro::Task<void> updatePowerZonesFromGarmin(ZonesByKey<PowerZone> zonesBySport,
                                                         std::int64_t ftp);
    /// Brings an older store's settings in once, when there is one; throws the error of an
    /// import that failed. The other operations run it too and go on without it.
    virtual QCoro::Task<void> importLegacySettings();
};

/// The one "default" row of the `athlete_settings` table, read and written whole through the
/// settings' map form. The legacy file "settings/athlete_settings.json" below the settings
/// folder is imported once, at the start of every operation until it has been (its marker
/// "athlete-settings-json-to-sqlite-v1" is written with it); the file is never changed. A
/// file that cannot be imported stays in place without a marker and is logged once; the
/// operations go on with the stored row or the defaults. A zone update reads and writes the
/// row in one writer transaction.
class SqliteAthleteSettingsRepository final : public AbstractAthleteSettingsRepository
{
public:
    /// `settingsDirectory` empty: there is no legacy file to import.
    explicit SqliteAthleteSettingsRepository(std::shared_ptr<database::TavroloDatabase> database,
                                             QString settingsDirectory = {});
    ~SqliteAthleteSettingsRepository() override;

    QCoro::Task<std::optional<AthleteSettings>> getSettings() override;
    QCoro::Task<AthleteSettings> loadAthleteSettings() override;
    QCoro::Task<AthleteSettings> saveSettings(AthleteSettings settings) override;
    QCoro::Task<void> updateHeartRateZonesFromGarmin(std::vector<HeartRateZone> zones,
                                                     std::int64_t maxHeartRate) override;
    QCoro::Task<void> updatePowerZonesFromGarmin(ZonesByKey<PowerZone> zonesBySport,
                                                 std::int64_t ftp) override;
    QCoro::Task<void> importLegacySettings() override;

    /// The legacy file's path; empty without a settings folder.
    [[nodiscard]] QString legacyFilePath() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::settings
