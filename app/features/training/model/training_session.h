#pragma once

#include "common/date_time.h"
#include "common/session_summary.h"
#include "features/training/model/device.h"
#include "features/training/model/map_read_failure.h"
#include "features/training/model/session_device.h"
#include "features/training/model/session_part_accessors.h"
#include "features/training/model/stored_absence.h"
#include "features/training/model/time_series.h"
#include "features/training/model/training_sub_session.h"
#include "features/training/model/zone_map.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrolo::training {

/// Every field of a session but the seven that construction requires.
struct TrainingSessionOptions : common::PlainSessionSummary
{
    /// Offset of the local start time from UTC, seconds.
    std::int64_t startTimeUtcOffset = 0;
    /// The per-sport parts, in order.
    std::vector<TrainingSubSession> sessions{};
    QString distanceUnits{};
    QString durationUnits{};
    double paceMax = 0.0;
    std::optional<double> normalizedPower{};
    /// Id of the recording device's stored row, as text.
    std::optional<QString> deviceId{};
    /// The recording device.
    std::optional<Device> device{};
    std::optional<std::vector<SessionDevice>> sessionDevices{};
    std::optional<double> polarCardioLoad{};
    std::optional<double> polarMuscleLoad{};
    std::optional<double> polarPerceivedLoad{};
    std::optional<QString> polarCardioLoadInterpretation{};
    std::optional<QString> polarMuscleLoadInterpretation{};
    std::optional<QString> polarPerceivedLoadInterpretation{};
    std::optional<QString> userRpe{};
    std::optional<std::int64_t> proteinPercentage{};
    std::optional<std::int64_t> fatPercentage{};
    std::optional<std::int64_t> carbsPercentage{};
    std::optional<std::int64_t> runningIndex{};
    std::optional<double> hrPaceFactor{};
    std::optional<double> hrPowerFactor{};
    std::optional<double> decoupling{};
    std::optional<double> runningEconomy{};
    /// Whole seconds in heart-rate zones 1 to 8.
    std::optional<std::int64_t> hrZone1{};
    std::optional<std::int64_t> hrZone2{};
    std::optional<std::int64_t> hrZone3{};
    std::optional<std::int64_t> hrZone4{};
    std::optional<std::int64_t> hrZone5{};
    std::optional<std::int64_t> hrZone6{};
    std::optional<std::int64_t> hrZone7{};
    std::optional<std::int64_t> hrZone8{};
    /// Whole seconds in pace zones 1 to 5.
    std::optional<std::int64_t> paceZone1{};
    std::optional<std::int64_t> paceZone2{};
    std::optional<std::int64_t> paceZone3{};
    std::optional<std::int64_t> paceZone4{};
    std::optional<std::int64_t> paceZone5{};
    std::optional<double> exerciseLoad = 0.0;
    double aerobicTrainingEffect = 0.0;
    double anaerobicTrainingEffect = 0.0;
    std::optional<QString> primaryBenefit = QString();
    std::optional<double> vo2Max{};
    ZoneMap<common::Microseconds> hrDurationInZones{};
    ZoneMap<double> pacePercentageInZones{};
    ZoneMap<common::Microseconds> paceDurationInZones{};
    /// Seconds by which reading the session from storage moved all its times forward (its
    /// UTC offset, so it reads as local wall-clock time); 0 for sessions as their producers
    /// made them. Saving takes it back out so the stored instants never move. Not part of
    /// the map form, equality or hash.
    std::int64_t storedTimeShiftSeconds = 0;
    /// The columns that read as NULL from storage (the load and primary benefit are absent
    /// values of their own).
    StoredAbsence storedAbsence{};
};

struct TrainingSessionFields : TrainingSessionOptions
{
    QString id{};
    QString type{};
    /// Name of the integration that produced the session.
    QString integration{};
    common::DateTime date{};
    common::DateTime startTime{};
    common::DateTime endTime{};
    common::Microseconds duration{};
};

/// The arguments of copyWith: a given value replaces the field, none keeps it (so a copy
/// cannot clear a nullable field).
struct TrainingSessionChanges
{
    std::optional<QString> id{};
    std::optional<QString> type{};
    std::optional<std::vector<TrainingSubSession>> sessions{};
    std::optional<common::DateTime> startTime{};
    std::optional<common::DateTime> endTime{};
    std::optional<double> totalDistance{};
    std::optional<common::Microseconds> duration{};
    std::optional<double> altitudeAverage{};
    std::optional<double> altitudeMax{};
    std::optional<double> cadenceAverage{};
    std::optional<double> cadenceMax{};
    std::optional<double> speedMax{};
    std::optional<double> speedAvg{};
    std::optional<QString> notes{};
    std::optional<double> powerAverage{};
    std::optional<double> powerMax{};
    std::optional<std::optional<double>> normalizedPower{};
    std::optional<std::int64_t> hrAverage{};
    std::optional<std::int64_t> hrMax{};
    std::optional<std::optional<Device>> device{};
    std::optional<std::optional<std::vector<SessionDevice>>> sessionDevices{};
    std::optional<std::optional<double>> hrPaceFactor{};
    std::optional<std::optional<double>> hrPowerFactor{};
    std::optional<std::optional<double>> decoupling{};
    std::optional<std::optional<double>> runningEconomy{};
};

/// One recorded workout: identity and source, times, totals, loads, zone times, devices and
/// its per-sport parts, whose laps hold the samples.
class TrainingSession final : public SessionPartAccessors<TrainingSession>,
                              public TrainingEffectAccessors<TrainingSession>
{
public:
    TrainingSession(QString id,
                    QString type,
                    QString integration,
                    common::DateTime date,
                    common::DateTime startTime,
                    common::DateTime endTime,
                    common::Microseconds duration,
                    TrainingSessionOptions options = {});
    explicit TrainingSession(TrainingSessionFields fields);

    /// Reads the map form, strict about number kinds on most keys. A null "device_id" reads
    /// as none, so a session whose device was never stored reads back from its own map; the
    /// loads, RPE, nutrition shares and running index are read back as written.
    static MapResult<TrainingSession> fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] std::string toJson() const;
    /// The flat form handed to scripts and metric code: "domainType", "id", then the values
    /// under integration + ".training." + snake_case name (88 entries), with the laps' samples
    /// flattened into one list per kind.
    [[nodiscard]] nlohmann::ordered_json toMapDomainPrefixed() const;

    [[nodiscard]] TrainingSession copyWith(const TrainingSessionChanges &changes) const;
    [[nodiscard]] QString toString() const;

    /// The type of the only sub-session when there is exactly one, else the session's own.
    [[nodiscard]] QString sessionType() const;

    [[nodiscard]] bool hasHrSamples() const;
    [[nodiscard]] bool hasSpeedSamples() const;
    [[nodiscard]] bool hasPowerSamples() const;
    [[nodiscard]] bool hasCadenceSamples() const;
    [[nodiscard]] bool hasAltitudeSamples() const;
    [[nodiscard]] bool hasPositionSamples() const;
    [[nodiscard]] bool hasDistanceSamples() const;
    [[nodiscard]] bool hasTimeSamples() const;
    [[nodiscard]] bool hasPaceSamples() const;
    /// Any of the above but pace.
    [[nodiscard]] bool hasAnySamples() const;

    /// Value equality; date, UTC offset, pace max, normalized power, session devices, the
    /// nutrition shares, running index, the zone-second fields and VO2max are not compared.
    bool operator==(const TrainingSession &other) const;

    [[nodiscard]] const TrainingSessionFields &fields() const { return m_fields; }

    [[nodiscard]] const QString &integration() const { return m_fields.integration; }

    [[nodiscard]] std::int64_t startTimeUtcOffset() const { return m_fields.startTimeUtcOffset; }

    [[nodiscard]] const std::vector<TrainingSubSession> &sessions() const
    {
        return m_fields.sessions;
    }

    [[nodiscard]] common::DateTime date() const { return m_fields.date; }

    [[nodiscard]] const std::optional<QString> &deviceId() const { return m_fields.deviceId; }

    [[nodiscard]] const std::optional<Device> &device() const { return m_fields.device; }

    [[nodiscard]] const std::optional<std::vector<SessionDevice>> &sessionDevices() const
    {
        return m_fields.sessionDevices;
    }

    [[nodiscard]] std::optional<double> polarCardioLoad() const { return m_fields.polarCardioLoad; }

    [[nodiscard]] std::optional<double> polarMuscleLoad() const { return m_fields.polarMuscleLoad; }

    [[nodiscard]] std::optional<double> polarPerceivedLoad() const
    {
        return m_fields.polarPerceivedLoad;
    }

    [[nodiscard]] const std::optional<QString> &polarCardioLoadInterpretation() const
    {
        return m_fields.polarCardioLoadInterpretation;
    }

    [[nodiscard]] const std::optional<QString> &polarMuscleLoadInterpretation() const
    {
        return m_fields.polarMuscleLoadInterpretation;
    }

    [[nodiscard]] const std::optional<QString> &polarPerceivedLoadInterpretation() const
    {
        return m_fields.polarPerceivedLoadInterpretation;
    }

    [[nodiscard]] const std::optional<QString> &userRpe() const { return m_fields.userRpe; }

    [[nodiscard]] std::optional<std::int64_t> proteinPercentage() const
    {
        return m_fields.proteinPercentage;
    }

    [[nodiscard]] std::optional<std::int64_t> fatPercentage() const
    {
        return m_fields.fatPercentage;
    }

    [[nodiscard]] std::optional<std::int64_t> carbsPercentage() const
    {
        return m_fields.carbsPercentage;
    }

    [[nodiscard]] std::optional<std::int64_t> runningIndex() const { return m_fields.runningIndex; }

    [[nodiscard]] std::optional<double> hrPaceFactor() const { return m_fields.hrPaceFactor; }

    [[nodiscard]] std::optional<double> hrPowerFactor() const { return m_fields.hrPowerFactor; }

    [[nodiscard]] std::optional<double> decoupling() const { return m_fields.decoupling; }

    [[nodiscard]] std::optional<double> runningEconomy() const { return m_fields.runningEconomy; }

    [[nodiscard]] std::optional<std::int64_t> hrZone1() const { return m_fields.hrZone1; }

    [[nodiscard]] std::optional<std::int64_t> hrZone2() const { return m_fields.hrZone2; }

    [[nodiscard]] std::optional<std::int64_t> hrZone3() const { return m_fields.hrZone3; }

    [[nodiscard]] std::optional<std::int64_t> hrZone4() const { return m_fields.hrZone4; }

    [[nodiscard]] std::optional<std::int64_t> hrZone5() const { return m_fields.hrZone5; }

    [[nodiscard]] std::optional<std::int64_t> hrZone6() const { return m_fields.hrZone6; }

    [[nodiscard]] std::optional<std::int64_t> hrZone7() const { return m_fields.hrZone7; }

    [[nodiscard]] std::optional<std::int64_t> hrZone8() const { return m_fields.hrZone8; }

    [[nodiscard]] std::optional<std::int64_t> paceZone1() const { return m_fields.paceZone1; }

    [[nodiscard]] std::optional<std::int64_t> paceZone2() const { return m_fields.paceZone2; }

    [[nodiscard]] std::optional<std::int64_t> paceZone3() const { return m_fields.paceZone3; }

    [[nodiscard]] std::optional<std::int64_t> paceZone4() const { return m_fields.paceZone4; }

    [[nodiscard]] std::optional<std::int64_t> paceZone5() const { return m_fields.paceZone5; }

    [[nodiscard]] std::optional<double> exerciseLoad() const { return m_fields.exerciseLoad; }

    [[nodiscard]] const std::optional<QString> &primaryBenefit() const
    {
        return m_fields.primaryBenefit;
    }

private:
    template<typename Series>
    [[nodiscard]] bool anyLapHas(Series LapOptions::*samples) const;

    TrainingSessionFields m_fields;
};

std::size_t qHash(const TrainingSession &value, std::size_t seed = 0);

} // namespace tavrolo::training
