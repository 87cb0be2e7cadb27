#pragma once

#include "common/date_time.h"
#include "common/session_summary.h"
#include "features/training/model/lap.h"
#include "features/training/model/map_read_failure.h"
#include "features/training/model/session_part_accessors.h"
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
class TrainingSubSession final : public SessionPartAccessors<TrainingSubSession>,
                                 public TrainingEffectAccessors<TrainingSubSession>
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

    [[nodiscard]] const QString &sessionId() const { return m_fields.sessionId; }

    [[nodiscard]] double exerciseLoad() const { return m_fields.exerciseLoad; }

    [[nodiscard]] const QString &primaryBenefit() const { return m_fields.primaryBenefit; }

    [[nodiscard]] const std::vector<Lap> &laps() const { return m_fields.laps; }

private:
    TrainingSubSessionFields m_fields;
};

std::size_t qHash(const TrainingSubSession &value, std::size_t seed = 0);

} // namespace tavrolo::training
