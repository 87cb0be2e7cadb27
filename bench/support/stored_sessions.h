#pragma once

// The training sessions the search and picker benchmarks store: one every eight hours from the
// first day of 2016, two running for every cycling session, each an hour and 10 km long.
#include "common/date_time.h"
#include "data/database/devices_table.h"
#include "data/database/session.h"
#include "data/database/training_sessions_table.h"

#include <QString>

#include <chrono>

namespace tavrolo::bench {

inline void insertSessionsEveryEightHours(database::Session &session, int count)
{
    // The reserved row that "device_id" -1 refers to.
    database::DeviceEntity none;
    none.id = -1;
    session.insert(none);
    const common::DateTime firstDay = common::DateTime::local(2016, 1, 1);
    for (int i = 0; i < count; ++i) {
        database::TrainingSessionEntity row;
        row.id = QStringLiteral("session-%1").arg(i);
        row.type = i % 3 ? QStringLiteral("running") : QStringLiteral("cycling");
        row.integration = QStringLiteral("garmin");
        row.startTime = firstDay.add(std::chrono::hours(8 * i));
        row.durationSeconds = 3600;
        row.totalDistance = 10'000.0;
        row.deviceId = -1;
        session.insert(row);
    }
}

} // namespace tavrolo::bench
