/*
 * Builds the laps, sub-sessions, sessions and devices that the model tests use as input. The
 * builders nest: series() makes the sample series of fullLap(), laps go into subSession(), and
 * sub-sessions go into session(), which adds importedDevice() by itself. Values are fixed and not
 * computed from the parts passed in, so the totals of a session do not follow from its laps. The
 * numbers mostly agree with one another, and several must stay in their present range for a lap to
 * survive a round trip through its map.
 */
#pragma once

#include "features/training/model/training_session.h"
#include "tests/features/training/model/series_of.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <utility>

// Small hand-made records shared by the model tests.
namespace tavrolo::training::testdata {

using Json = nlohmann::ordered_json;

// The flag marks the time as UTC. It takes part in comparing laps, so a local time for the same
// instant would make them unequal.
inline common::DateTime utcMs(std::int64_t millis)
{
    return common::DateTime::fromMillisecondsSinceEpoch(millis, true);
}

// V has to be named at the call, as in series<double>, because it cannot be deduced from nested
// braces. It also decides whether values are written as integers or as reals.
template<typename V>
TimeSeries<V> series(std::initializer_list<std::pair<std::int64_t, V>> samples)
{
    return training::testing::seriesOf(samples, utcMs);
}

// Every option keeps its default, which makes this the lap for checking how empty values are
// written.
inline Lap minimalLap(QString id = QStringLiteral("lap-1"))
{
    return Lap(std::move(id), utcMs(1'000), utcMs(61'000), std::chrono::seconds(60));
}

/// A lap with a value in every field of its map form.
inline Lap fullLap(QString id, std::int64_t startMillis)
{
    // Times are counted from the given start, with samples at t and, for some series, one second
    // later.
    const std::int64_t t = startMillis;
    LapOptions options;
    options.subSessionId = QStringLiteral("sub-1");
    options.sessionId = QStringLiteral("session-1");
    options.hrSamples = series<std::int64_t>({{t, 120}, {t + 1000, 125}});
    options.altitudeSamples = series<double>({{t, 12.0}, {t + 1000, 12.5}});
    options.positionSamples = series<Coordinate>({{t, {60.1, 24.9}}, {t + 1000, {60.2, 24.8}}});
    options.distanceSamples = series<double>({{t, 0.0}, {t + 1000, 3.2}});
    options.speedSamples = series<double>({{t, 3.1}, {t + 1000, 3.3}});
    options.stepSamples = series<std::int64_t>({{t, 80}});
    options.activeEnergySamples = series<double>({{t, 1.5}});
    options.timeSamples = series<std::int64_t>({{t, 0}, {t + 1000, 1}});
    options.cadenceSamples = series<double>({{t, 88.0}});
    options.powerSamples = series<double>({{t, 250.0}, {t + 1000, 260.0}});
    // 322.58 is 1000 divided by the first speed sample, 3.1.
    options.paceSamples = series<double>({{t, 322.58}});
    options.type = QStringLiteral("running");
    options.cadenceAverage = 88.0;
    options.totalDistance = 1000.0;
    options.distanceUnits = QStringLiteral("km");
    options.durationUnits = QStringLiteral("seconds");
    options.caloriesTotal = 75;
    options.paceAverage = 300.0;
    // The maximum is the smaller number, because pace is time per distance and the fastest pace
    // takes the least time.
    options.paceMax = 250.0;
    options.paceMin = 350.0;
    options.altitudeAverage = 12.2;
    options.altitudeMax = 12.5;
    options.altitudeMin = 12.0;
    options.ascentTotal = 4.0;
    options.descentTotal = 3.0;
    options.cadenceMax = 95.0;
    options.speedMax = 4.1;
    options.speedAvg = 3.2;
    options.notes = QStringLiteral("steady");
    // The mean of the two power samples, 250 and 260.
    options.powerAverage = 255.0;
    options.triggerMethod = QStringLiteral("7");
    options.powerMax = 300.0;
    options.stepsTotal = 900;
    options.stridesTotal = 450;
    options.strideLengthAverage = 1.1;
    // The mean of 120 and 125 is 122.5; the field holds an integer, so it is given as 122.
    options.hrAverage = 122;
    options.hrMax = 125;
    options.hrPercentageInZones = {{QStringLiteral("Z1"), 40.0}, {QStringLiteral("Z2"), 60.0}};
    // 24 and 36 seconds are 40 and 60 percent of the 60 seconds of the lap, in line with the
    // percentages above.
    options.hrDurationInZones = {{QStringLiteral("Z1"), std::chrono::seconds(24)},
                                 {QStringLiteral("Z2"), std::chrono::seconds(36)}};
    options.paceDurationInZones = {{QStringLiteral("P1"), std::chrono::seconds(60)}};
    options.effortScoreSamples = series<double>({{t, 0.1}, {t + 1000, 0.3}});
    options.estimatedEffortScoreSamples = series<double>({{t, 0.2}});
    options.physicalEffortSamples = series<double>({{t, 0.4}});
    options.runningStrideLengthSamples = series<double>({{t, 1.1}});
    options.runningGroundContactTimeSamples = series<double>({{t, 240.0}});
    options.runningVerticalOscillationSamples = series<double>({{t, 82.0}});
    options.stanceTimeBalanceSamples = series<double>({{t, 50.2}});
    options.leftRightBalanceSamples = series<double>({{t, 49.0}});
    // The four series from here on must hold values above 1. A series made up only of fractions is
    // read as coming from an older build and multiplied by 100, so 0.71 would come back as 71 and
    // the lap would no longer write the same map.
    options.leftTorqueEffectivenessSamples = series<double>({{t, 71.0}});
    options.rightTorqueEffectivenessSamples = series<double>({{t, 69.0}});
    options.leftPedalSmoothnessSamples = series<double>({{t, 21.0}});
    options.rightPedalSmoothnessSamples = series<double>({{t, 20.0}});
    return Lap(std::move(id), utcMs(t), utcMs(t + 60'000), std::chrono::seconds(60), options);
}

// Times and totals are the same whatever laps are passed in, so the laps need not add up to 120
// seconds or lie within these times.
inline TrainingSubSession subSession(QString id, QString type, std::vector<Lap> laps)
{
    TrainingSubSessionOptions options;
    // The same id that session() gives its session, so that the sub-session points to the session
    // it is put in.
    options.sessionId = QStringLiteral("session-1");
    options.type = std::move(type);
    options.laps = std::move(laps);
    options.totalDistance = 2000.0;
    options.caloriesTotal = 150;
    options.exerciseLoad = 42.5;
    options.hrDurationInZones = {{QStringLiteral("Z1"), std::chrono::seconds(59)}};
    options.pacePercentageInZones = {{QStringLiteral("P1"), 100.0}};
    return TrainingSubSession(std::move(id),
                              utcMs(1'700'000'000'000),
                              utcMs(1'700'000'120'000),
                              std::chrono::seconds(120),
                              std::move(options));
}

/// A device as the FIT import builds it: never stored, so no id, and no serial number.
inline Device importedDevice()
{
    // Fills just the three texts that Device::fromMap() requires, so the device can still be read
    // back from its own map.
    DeviceFields fields;
    fields.manufacturer = QStringLiteral("garmin");
    fields.product = QStringLiteral("edge_530");
    fields.deviceType = QStringLiteral("cycling_computer");
    return Device(std::move(fields));
}

// The type is that of the session alone. The parts keep their own type, so a running session can
// hold a cycling part.
inline TrainingSession session(std::vector<TrainingSubSession> parts,
                               QString type = QStringLiteral("running"))
{
    TrainingSessionOptions options;
    options.sessions = std::move(parts);
    options.totalDistance = 2000.0;
    options.distanceUnits = QStringLiteral("km");
    options.durationUnits = QStringLiteral("seconds");
    options.caloriesTotal = 150;
    options.paceAverage = 300.0;
    options.cadenceAverage = 88.0;
    options.stepsTotal = 1800;
    options.hrAverage = 122;
    options.hrMax = 130;
    options.triggerMethod = QStringLiteral("fit_import");
    options.device = importedDevice();
    // The same device as above, now linked as the recording one. Its id in the link is 0, since
    // the device itself has none.
    options.sessionDevices = std::vector<SessionDevice>{SessionDevice(QStringLiteral("session-1"),
                                                                      0,
                                                                      SessionDeviceRole::Recording,
                                                                      importedDevice(),
                                                                      std::nullopt,
                                                                      std::nullopt)};
    // Agrees with the 59 seconds of Z1 in the zone map below; the two are separate fields, and
    // neither is filled from the other here.
    options.hrZone1 = 59;
    options.paceZone5 = 12;
    options.hrDurationInZones = {{QStringLiteral("Z1"), std::chrono::seconds(59)}};
    options.pacePercentageInZones = {{QStringLiteral("P1"), 100.0}};
    // 120 seconds is the whole session, which matches the 100 percent given for P1.
    options.paceDurationInZones = {{QStringLiteral("P1"), std::chrono::seconds(120)}};
    options.aerobicTrainingEffect = 3.1;
    options.polarCardioLoad = 55.5;
    options.userRpe = QStringLiteral("hard");
    options.proteinPercentage = 20;
    options.hrPaceFactor = 1.7;
    // The first two times are equal, and the third is 120'000 ms later, which matches the duration
    // of 120 seconds.
    return TrainingSession(QStringLiteral("session-1"),
                           std::move(type),
                           QStringLiteral("fit"),
                           utcMs(1'700'000'000'000),
                           utcMs(1'700'000'000'000),
                           utcMs(1'700'000'120'000),
                           std::chrono::seconds(120),
                           std::move(options));
}

} // namespace tavrolo::training::testdata
