#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "features/training/model/time_series.h"
#include "features/training/model/training_session.h"
#include "features/training/model/zone_map.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace tavrolo::polar_import {

/// Why one exercise could not become a session: a missing required key, a value of the
/// wrong JSON type or an unreadable date-time.
struct PolarParseError
{
    QString message;
};

/// One exercise of the relay's answer as a session with one sub-session and one lap, all
/// under the exercise's id.
[[nodiscard]] common::Result<training::TrainingSession, PolarParseError>
parsePolarJsonSession(const nlohmann::ordered_json &exercise);

/// The values of one sample block, one per "recording_rate" seconds from `startTime`; a piece
/// that holds no number is skipped and its time step kept. Throws on a malformed block.
[[nodiscard]] training::RealSeries parseSampleSimple(const nlohmann::ordered_json &sample,
                                                     const common::DateTime &startTime);

/// "zone_<index>" → time in zone; zones without "in_zone" are left out. Throws on a
/// malformed zone.
[[nodiscard]] training::ZoneMap<common::Microseconds>
parseHeartRateZones(const nlohmann::ordered_json &zones);

} // namespace tavrolo::polar_import
