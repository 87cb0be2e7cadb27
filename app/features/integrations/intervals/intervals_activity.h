#pragma once

#include "common/date_time.h"
#include "features/integrations/intervals/intervals_api_client.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tavrolo::intervals {

/// A value of an activity object that breaks its key's type rule.
class IntervalsActivityError final : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/// One activity of the service's activity list. Every field but the id and the UTC start may
/// be absent. Reads the service's snake_case keys and its own written keys, so toJson() reads
/// back through fromJson().
struct IntervalsActivity
{
    QString id;
    std::optional<QString> type;
    std::optional<QString> subtype;
    common::DateTime startDateUtc;
    std::optional<common::DateTime> startDateLocal;
    std::optional<common::DateTime> endDateUtc;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<std::int64_t> elapsedTime;
    std::optional<std::int64_t> movingTime;
    std::optional<double> distance;
    std::optional<double> averageSpeed;
    std::optional<double> maxSpeed;
    std::optional<std::int64_t> averageHeartrate;
    std::optional<std::int64_t> maxHeartrate;
    std::optional<double> averageWatts;
    std::optional<double> maxWatts;
    std::optional<double> normalizedPower;
    std::optional<double> totalElevationGain;
    std::optional<double> totalElevationLoss;
    std::optional<double> minElevation;
    std::optional<double> maxElevation;
    std::optional<double> avgElevation;
    std::optional<double> calories;
    std::optional<double> averageCadence;
    std::optional<double> maxCadence;
    std::optional<double> icuTrainingLoad;
    std::optional<double> icuIntensity;
    std::optional<double> trimp;
    std::optional<std::int64_t> perceivedExertion;
    std::optional<bool> commute;
    std::optional<bool> trainer;
    std::optional<bool> indoor;
    std::optional<QString> weatherCondition;
    std::optional<double> temperature;
    std::optional<double> windSpeed;
    std::optional<std::int64_t> humidity;
    std::optional<bool> hasPower;
    std::optional<bool> hasHeartrate;
    std::optional<bool> hasLocation;
    std::optional<std::int64_t> steps;
    std::optional<double> strideLength;
    std::optional<QStringList> tags;
    std::optional<QString> status;
    std::optional<QString> deviceName;
    std::optional<QString> powerMeter;
    std::optional<QString> powerMeterSerial;
    std::optional<QString> externalId;
    std::optional<common::DateTime> createdDate;
    std::optional<common::DateTime> modifiedDate;

    /// Throws IntervalsActivityError when a value breaks its key's type rule or a date text
    /// is no ISO-8601 date-time. A missing start is the current time, with a warning.
    [[nodiscard]] static IntervalsActivity fromJson(const IntervalsObject &map);
    /// Every key in field order, absent values as null.
    [[nodiscard]] IntervalsObject toJson() const;

    bool operator==(const IntervalsActivity &) const = default;
};

/// The first of the keys, in order, whose value gives a date; none when none does.
[[nodiscard]] std::optional<common::DateTime>
_parseDateField(const IntervalsObject &map, std::initializer_list<const char *> keys);
/// Non-text or empty text gives none; a trailing "ZZ" loses one "Z"; invalid text throws.
[[nodiscard]] std::optional<common::DateTime> _parseDateTimeValue(const IntervalsObject &value);

} // namespace tavrolo::intervals
