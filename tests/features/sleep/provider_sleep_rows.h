/*
 * Builds one complete database row each for Oura, Polar, Garmin and Apple Health, so that a test
 * names only the identity and the times it cares about. The builders return their rows by value,
 * and a test can change fields on its copy before storing or mapping it. The sleep figures are
 * constants that do not follow the start and end passed in; only the Garmin duration is worked out
 * from them.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/polar_sleeps_table.h"

#include <QString>

namespace tavrolo::sleep::testing {

/// A stored night of each provider, as its sync leaves it, with plausible figures a test may
/// override.

inline database::OuraSleep ouraNight(const QString &id,
                                     const QString &day,
                                     common::DateTime start,
                                     common::DateTime end,
                                     const QString &type = QStringLiteral("long_sleep"))
{
    database::OuraSleep row;
    row.id = id;
    row.day = day;
    row.type = type;
    row.bedtimeStart = start;
    row.bedtimeEnd = end;
    row.averageHeartRate = 52.9;
    row.averageHrv = 48;
    // The three stages below add up to this total, 5000 + 15000 + 5200 = 25200, so a test that
    // overrides one of them and looks at sums has to change the others too.
    row.totalSleepDuration = 25200;
    row.deepSleepDuration = 5000;
    row.lightSleepDuration = 15000;
    row.remSleepDuration = 5200;
    row.awakeTime = 900;
    row.timeInBed = 27000;
    row.sleepScore = 82;
    row.readinessScore = 77;
    row.averageBreath = 14.5;
    // One character stands for five minutes from bedtime on, so these seven cover 35 minutes and
    // not the whole night.
    row.sleepPhase5Min = QStringLiteral("4112233");
    return row;
}

inline database::PolarSleep
polarNight(const QString &date, common::DateTime start, common::DateTime end)
{
    database::PolarSleep row;
    row.date = date;
    row.startTime = start;
    row.endTime = end;
    row.deviceId = QStringLiteral("A1B2");
    row.lightSleep = 14000;
    row.deepSleep = 5000;
    row.remSleep = 6000;
    row.sleepScore = 80;
    row.totalInterruptionDuration = 1200;
    row.heartRateAvg = 50;
    row.hrvAvg = 60;
    row.breathingRateAvg = 13.5;
    return row;
}

inline database::GarminSleep garminNight(const QString &id,
                                         const QString &calendarDate,
                                         common::DateTime start,
                                         common::DateTime end)
{
    database::GarminSleep row;
    row.summaryId = id;
    row.calendarDate = calendarDate;
    row.startTime = start;
    row.endTime = end;
    // The difference is counted in microseconds, so the division gives whole seconds: 23:00 to
    // 07:00 is 28,800,000,000 microseconds, stored as 28800. A test that moves startTime or
    // endTime afterwards must set this field again.
    row.durationInSeconds = end.difference(start).count() / 1'000'000;
    row.deepSleepDurationInSeconds = 5000;
    row.lightSleepDurationInSeconds = 14000;
    row.remSleepInSeconds = 5000;
    row.sleepScore = 75;
    row.validation = QStringLiteral("AUTO_CONFIRMED");
    return row;
}

inline database::AppleHealthSleep appleHealthNight(const QString &id,
                                                   const QString &day,
                                                   common::DateTime start,
                                                   common::DateTime end)
{
    database::AppleHealthSleep row;
    row.id = id;
    row.day = day;
    row.bedtimeStart = start;
    row.bedtimeEnd = end;
    row.totalSleepDuration = 25000;
    row.timeInBed = 27000;
    row.sourceDeviceId = QString();
    row.sourceName = QStringLiteral("Watch");
    row.recordingMethod = QStringLiteral("automatic");
    row.heartRateAvg = 55;
    return row;
}

} // namespace tavrolo::sleep::testing
