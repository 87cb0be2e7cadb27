#pragma once

#include "common/date_time.h"
#include "features/integrations/intervals/intervals_activity.h"
#include "features/training/model/time_series.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::training {
class Device;
class TrainingSession;
} // namespace tavrolo::training

namespace tavrolo::intervals {

/// The sport type of the service's activity type: "workout" for none, the table's type for a
/// known key (lower-cased and trimmed), else the type lower-cased as it came.
[[nodiscard]] QString mapIntervalsActivityType(const std::optional<QString> &type);

/// The per-second samples of one activity, in the units the service sends.
struct IntervalsStreams
{
    training::IntSeries hrSamples;
    training::RealSeries powerSamples;
    training::RealSeries cadenceSamples;
    training::RealSeries altitudeSamples;
    training::RealSeries speedSamples;
    training::RealSeries distanceSamples;
    training::PositionSeries positionSamples;
};

/// The streams answer (a list of stream objects, or a map holding it under "stream") as
/// samples: index i of a stream at anchor + i seconds. Never throws: what broke is logged and
/// the samples read until then are kept.
[[nodiscard]] IntervalsStreams parseIntervalsStreams(const IntervalsObject &streams,
                                                     const common::DateTime &anchor);

/// The first activity of each id, in the incoming order.
[[nodiscard]] std::vector<IntervalsActivity>
deduplicateActivities(const std::vector<IntervalsActivity> &activities);

/// One session with one sub-session and one lap carrying the same totals; the lap holds the
/// samples (none without streams).
[[nodiscard]] training::TrainingSession
parseIntervalsActivityToTrainingSession(const IntervalsActivity &activity,
                                        const IntervalsStreams *streams);

/// Each activity with its streams by activity id; one that fails to convert is logged and left
/// out.
[[nodiscard]] std::vector<training::TrainingSession>
parseIntervalsActivitiesToTrainingSessions(const std::vector<IntervalsActivity> &activities,
                                           const std::map<QString, IntervalsStreams> &streams);

/// The recording device named by the service: manufacturer by the name's prefix, product the
/// name as it came, type from the activity's own type.
[[nodiscard]] training::Device _createDeviceFromIntervalsName(const QString &deviceName,
                                                              const std::optional<QString> &type,
                                                              const std::optional<QString> &serial);
[[nodiscard]] QString _extractPowerMeterManufacturer(const QString &powerMeter);

} // namespace tavrolo::intervals
