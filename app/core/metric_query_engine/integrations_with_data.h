#pragma once

#include "data/database/database_fwd.h"
#include "runtime/clock.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace tavrolo::metric_query_engine {

/// The integrations with at least one stored row, in the fixed order "oura", "polar",
/// "garmin", "intervals", "apple_health" and the file import ("file"). Database errors reach
/// the caller.
QCoro::Task<QStringList> getIntegrationsBasedOnDbData(database::TavroloDatabase &database);

/// The integrations the stored data comes from: those above, then the other integrations the
/// stored training sessions name (a file import names its device's maker), sorted. Database
/// errors reach the caller.
QCoro::Task<QStringList> getIntegrationsOfStoredData(database::TavroloDatabase &database);

/// getIntegrationsBasedOnDbData, answered from the last load for 30 s.
QCoro::Task<QStringList> cachedGetIntegrationsBasedOnDbData(
    database::TavroloDatabase &database,
    std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared());

inline constexpr std::chrono::seconds integrationsCacheTtl{30};

} // namespace tavrolo::metric_query_engine
