/*
 * Builds times, sample series and database rows for tests from second offsets against one fixed
 * base instant. The row builders and the series helper all go through at(), so a sample at second
 * 30 falls inside a row spanning 0 to 60. Rows are linked by the id texts the caller passes;
 * nothing here checks that they match.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_session_sessions_table.h"
#include "data/database/training_sessions_table.h"
#include "features/training/model/time_series.h"
#include "tests/features/training/model/series_of.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

// Small hand-made rows for the session readers and mappers.
namespace tavrolo::training::testrows {

/// 2024-03-05 10:00:00 UTC plus the given seconds.
inline common::DateTime at(std::int64_t seconds, bool isUtc = true)
{
    // The flag marks the result as UTC or local time and leaves the instant alone, so at(20) and
    // at(20, false) are the same moment.
    return common::DateTime::fromSecondsSinceEpoch(1'709'632'800 + seconds, isUtc);
}

// The value type has to be spelled out, as in series<double>({{10, 4.0}}), because it can't be
// deduced from nested braces. That sample lies at 10:00:10 UTC.
template<typename V>
TimeSeries<V> series(std::initializer_list<std::pair<std::int64_t, V>> samples)
{
    return training::testing::seriesOf(samples, [](std::int64_t seconds) { return at(seconds); });
}

// The duration follows from the two offsets, so 0 and 600 give 600 seconds. The UTC offset is
// stored as given and doesn't shift the start or end.
inline database::TrainingSessionEntity
sessionRow(const char *id, std::int64_t start, std::int64_t end, std::int64_t offset = 0)
{
    database::TrainingSessionEntity row;
    row.id = QString::fromLatin1(id);
    row.type = QStringLiteral("Running");
    row.integration = QStringLiteral("garmin");
    row.startTime = at(start, false);
    row.endTime = at(end, false);
    row.durationSeconds = end - start;
    row.startTimeUtcOffset = offset;
    row.deviceId = -1;
    return row;
}

// sessionId has to repeat the id given to sessionRow for the two rows to belong together.
inline database::TrainingSessionSessionEntity
subRow(const char *id, const char *sessionId, std::int64_t start, std::int64_t end)
{
    database::TrainingSessionSessionEntity row;
    row.id = QString::fromLatin1(id);
    row.sessionId = QString::fromLatin1(sessionId);
    row.type = QStringLiteral("Running");
    row.startTime = at(start, false);
    row.endTime = at(end, false);
    row.durationSeconds = end - start;
    return row;
}

// Carries both parent ids, that of the session and that of the sub-session, and leaves the type
// unset.
inline database::SessionLap lapRow(const char *id,
                                   const char *sessionId,
                                   const char *subSessionId,
                                   std::int64_t start,
                                   std::int64_t end)
{
    database::SessionLap row;
    row.id = QString::fromLatin1(id);
    row.sessionId = QString::fromLatin1(sessionId);
    row.subSessionId = QString::fromLatin1(subSessionId);
    row.startTime = at(start, false);
    row.endTime = at(end, false);
    row.durationSeconds = end - start;
    return row;
}

} // namespace tavrolo::training::testrows
