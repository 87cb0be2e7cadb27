#pragma once

#include "common/date_time.h"
#include "features/sleep/sleep_services.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::sleep {

/// One night of the sleep explorer's list; `id` and `integration` open it with getSleepById.
struct SleepSessionSearchResult
{
    QString id;
    /// Oura's night type; "sleep" for the other providers.
    QString type;
    /// The night's calendar day at local midnight.
    common::DateTime date;
    std::optional<common::DateTime> startTime{};
    std::optional<common::DateTime> endTime{};
    /// Seconds of sleep.
    std::int64_t duration = 0;
    std::optional<std::int64_t> sleepScore{};
    std::optional<std::int64_t> readinessScore{};
    std::optional<std::int64_t> hrAvg{};
    std::optional<std::int64_t> hrvAvg{};
    std::optional<std::int64_t> remSleepDuration{};
    std::optional<std::int64_t> deepSleepDuration{};
    std::optional<std::int64_t> lightSleepDuration{};
    QString integration;
    std::optional<QString> providerKeyOverride{};
    std::optional<QString> providerLabelOverride{};

    /// The override, else built from the integration.
    [[nodiscard]] QString providerKey() const;
    [[nodiscard]] QString providerLabel() const;
    /// "id", "type", "date" … "providerLabel" and "resultType" "sleep"; times as ISO 8601.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;

    bool operator==(const SleepSessionSearchResult &) const = default;
};

/// Every stored night of the four providers, latest day first. Database errors reach the
/// caller.
QCoro::Task<std::vector<SleepSessionSearchResult>>
getSleepSearchResults(std::shared_ptr<database::TavroloDatabase> database);

struct SleepAverageOptions
{
    /// Values of 0 and below are left out (a night without series counts 0 beats).
    bool skipNonPositive = false;
};

/// The mean of one key over the rows: a map's finite numbers each count, other finite numbers
/// count, everything else is passed over; 0 without any.
[[nodiscard]] double getAverageForVariable(const QString &name,
                                           const std::vector<nlohmann::ordered_json> &rows,
                                           SleepAverageOptions options = {});

using SleepFieldAverages = std::vector<std::pair<QString, double>>;

/// The averages of the last 28 days of "hr_average", "hrv_average", "breathing_average" and
/// "sleep_score" (the first three without values of 0 and below) asked for, in the order
/// asked; other names are left out. Reused for 5 minutes through the services' cache.
QCoro::Task<SleepFieldAverages> getAverageForSleepFields(SleepServices services,
                                                         QStringList fieldNames);

} // namespace tavrolo::sleep
