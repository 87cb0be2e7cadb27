#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "data/database/database_fwd.h"
#include "features/sleep/sleep.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::explorer {

/// One series of a night as the sleep model holds it.
using SleepWorkbenchSeries = std::variant<sleep::IntSamples, sleep::RealSamples, sleep::Hypnogram>;

/// One night on the sleep workbench: its identity, times, summary values and cached series,
/// with a map form whose keys carry the integration so nights of different providers can
/// stand in one chart.
struct SleepWorkbenchData
{
    QString id;
    QString integration;
    QString providerKey;
    QString providerLabel;
    QString type;
    common::DateTime date{};
    common::DateTime startTime{};
    common::DateTime endTime{};
    std::int64_t duration = 0;
    std::int64_t hrAverage = 0;
    std::int64_t hrvAverage = 0;
    std::optional<double> breathingAverage{};
    std::optional<std::int64_t> sleepScore{};
    std::optional<std::int64_t> readinessScore{};
    std::optional<std::int64_t> remSleepDuration{};
    std::optional<std::int64_t> deepSleepDuration{};
    std::optional<std::int64_t> lightSleepDuration{};
    std::optional<std::int64_t> awakeDuration{};
    /// "hr", "hrv", "breathing", "hypnogram"; empty until filled.
    std::map<QString, SleepWorkbenchSeries> cachedSamples{};

    /// The night's fields and its non-empty heart-rate, HRV, breathing and hypnogram series.
    [[nodiscard]] static SleepWorkbenchData fromSleep(const sleep::Sleep &night);

    /// Replaces an earlier series of the same name.
    void cacheSamples(const QString &name, SleepWorkbenchSeries samples);

    /// "domainType" "sleep" and the fields under "<integration>.sleep.<field>"; dates as
    /// epoch milliseconds, absent values as null; a series key only when it is cached, its
    /// samples keyed by epoch milliseconds (hypnogram phases by their text).
    [[nodiscard]] metric_query::Row toMapDomainPrefixed() const;
};

/// The workbench records of the nights, read with one query per sleep table and one sample
/// store fetch for all of them: Oura first, then Polar, Garmin and Apple Health. Without an
/// open store (null or not initialised) the nights keep only what their rows hold; a failing
/// fetch is logged as a warning and treated the same. Database and mapping errors reach the
/// caller.
QCoro::Task<std::vector<SleepWorkbenchData>>
getSleepForWorkbench(std::shared_ptr<database::TavroloDatabase> database,
                     std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore,
                     QStringList sleepIds);

} // namespace tavrolo::explorer
