#pragma once

#include "common/date_time.h"
#include "common/session_summary.h"
#include "features/training/model/lap.h"
#include "features/training/model/map_read_failure.h"
#include "features/training/model/stored_absence.h"
#include "features/training/model/time_series.h"
#include "features/training/model/zone_map.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrolo::training {

/// Every field of a sub-session but the four that construction requires.
struct TrainingSubSessionOptions : common::PlainSessionSummary
{
    QString sessionId{};
    QString type = QStringLiteral("Unknown");
    QString distanceUnits{};
    QString durationUnits{};
    double paceMax = 0.0;
    std::optional<double> normalizedPower{};
    double exerciseLoad = 0.0;
    double aerobicTrainingEffect = 0.0;
    double anaerobicTrainingEffect = 0.0;
    QString primaryBenefit{};
    std::optional<double> vo2Max{};
    std::vector<Lap> laps{};
    ZoneMap<common::Microseconds> hrDurationInZones{};
    ZoneMap<double> pacePercentageInZones{};
    ZoneMap<common::Microseconds> paceDurationInZones{};
    /// The columns that read as NULL from storage.
    StoredAbsence storedAbsence{};
};

struct TrainingSubSessionFields : TrainingSubSessionOptions
{
    QString id{};
    common::DateTime startTime{};
    common::DateTime endTime{};
    common::Microseconds duration{};
};

/// The arguments of copyWith besides the lap list: a given value replaces the field.
struct TrainingSubSessionChanges
{
    std::optional<QString> id{};
    std::optional<QString> sessionId{};
    std::optional<common::DateTime> startTime{};
    std::optional<common::DateTime> endTime{};
    std::optional<double> cadenceAverage{};
    std::optional<double> totalDistance{};
    std::optional<common::Microseconds> duration{};
    std::optional<std::int64_t> caloriesTotal{};
    std::optional<double> altitudeAverage{};
    std::optional<double> altitudeMax{};
    std::optional<double> altitudeMin{};
    std::optional<double> cadenceMax{};
    std::optional<double> speedMax{};
    std::optional<double> speedAvg{};
    std::optional<double> powerAverage{};
    std::optional<double> powerMax{};
    std::optional<std::int64_t> hrAverage{};
    std::optional<std::int64_t> hrMax{};
};

/// The part of a training session done in one sport, with its laps in order.
class TrainingSubSession final
{
public:
    TrainingSubSession(QString id,
                       common::DateTime startTime,
                       common::DateTime endTime,
                       common::Microseconds duration,
                       TrainingSubSessionOptions options = {});
    explicit TrainingSubSession(TrainingSubSessionFields fields);

    /// Reads the map form; "start_time", "end_time", "duration" and "laps" are required.
    static MapResult<TrainingSubSession> fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] std::string toJson() const;
    /// "domainType", "id", then the values under "training." (40 entries); `integration` is
    /// handed on to the laps.
    [[nodiscard]] nlohmann::ordered_json toMapDomainPrefixed(const QString &integration) const;

    /// Always installs `laps`; the other given values replace their fields.
    [[nodiscard]] TrainingSubSession copyWith(std::vector<Lap> laps,
                                              const TrainingSubSessionChanges &changes = {}) const;
    [[nodiscard]] QString toString() const;

    [[nodiscard]] bool hasPositionSamples() const;
    /// The position samples of all laps in lap order; a time seen again takes the later
    /// lap's position and keeps its first place.
    [[nodiscard]] PositionSeries positionSamples() const;

    /// Value equality; pace max, normalized power, the load and training-effect values and
    /// VO2max are not compared.
    bool operator==(const TrainingSubSession &other) const;

    [[nodiscard]] const TrainingSubSessionFields &fields() const { return m_fields; }

    [[nodiscard]] const QString &id() const { return m_fields.id; }

    [[nodiscard]] const QString &sessionId() const { return m_fields.sessionId; }

    [[nodiscard]] const QString &type() const { return m_fields.type; }

    [[nodiscard]] common::DateTime startTime() const { return m_fields.startTime; }

    [[nodiscard]] common::DateTime endTime() const { return m_fields.endTime; }

    [[nodiscard]] double cadenceAverage() const { return m_fields.cadenceAverage; }

    [[nodiscard]] double totalDistance() const { return m_fields.totalDistance; }

    [[nodiscard]] const QString &distanceUnits() const { return m_fields.distanceUnits; }

    [[nodiscard]] common::Microseconds duration() const { return m_fields.duration; }

    [[nodiscard]] const QString &durationUnits() const { return m_fields.durationUnits; }

    [[nodiscard]] std::int64_t caloriesTotal() const { return m_fields.caloriesTotal; }

    [[nodiscard]] double paceAverage() const { return m_fields.paceAverage; }

    [[nodiscard]] double paceMax() const { return m_fields.paceMax; }

    [[nodiscard]] double altitudeAverage() const { return m_fields.altitudeAverage; }

    [[nodiscard]] double altitudeMax() const { return m_fields.altitudeMax; }

    [[nodiscard]] double altitudeMin() const { return m_fields.altitudeMin; }

    [[nodiscard]] double ascentTotal() const { return m_fields.ascentTotal; }

    [[nodiscard]] double descentTotal() const { return m_fields.descentTotal; }

    [[nodiscard]] double cadenceMax() const { return m_fields.cadenceMax; }

    [[nodiscard]] double speedMax() const { return m_fields.speedMax; }

    [[nodiscard]] double speedAvg() const { return m_fields.speedAvg; }

    [[nodiscard]] const QString &notes() const { return m_fields.notes; }

    [[nodiscard]] double powerAverage() const { return m_fields.powerAverage; }

    [[nodiscard]] const QString &triggerMethod() const { return m_fields.triggerMethod; }

    [[nodiscard]] double powerMax() const { return m_fields.powerMax; }

    [[nodiscard]] std::optional<double> normalizedPower() const { return m_fields.normalizedPower; }

    [[nodiscard]] std::int64_t stepsTotal() const { return m_fields.stepsTotal; }

    [[nodiscard]] std::int64_t stridesTotal() const { return m_fields.stridesTotal; }

    [[nodiscard]] double strideLengthAverage() const { return m_fields.strideLengthAverage; }

    [[nodiscard]] std::int64_t hrAverage() const { return m_fields.hrAverage; }

    [[nodiscard]] std::int64_t hrMax() const { return m_fields.hrMax; }

    [[nodiscard]] double exerciseLoad() const { return m_fields.exerciseLoad; }

    [[nodiscard]] double aerobicTrainingEffect() const { return m_fields.aerobicTrainingEffect; }

    [[nodiscard]] double anaerobicTrainingEffect() const
    {
        return m_fields.anaerobicTrainingEffect;
    }

    [[nodiscard]] const QString &primaryBenefit() const { return m_fields.primaryBenefit; }

    [[nodiscard]] std::optional<double> vo2Max() const { return m_fields.vo2Max; }

    [[nodiscard]] const std::vector<Lap> &laps() const { return m_fields.laps; }

    [[nodiscard]] const ZoneMap<common::Microseconds> &hrDurationInZones() const
    {
        return m_fields.hrDurationInZones;
    }

    [[nodiscard]] const ZoneMap<double> &pacePercentageInZones() const
    {
        return m_fields.pacePercentageInZones;
    }

    [[nodiscard]] const ZoneMap<common::Microseconds> &paceDurationInZones() const
    {
        return m_fields.paceDurationInZones;
    }

private:
    TrainingSubSessionFields m_fields;
};

std::size_t qHash(const TrainingSubSession &value, std::size_t seed = 0);

} // namespace tavrolo::training
