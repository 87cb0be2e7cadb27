#pragma once

// The mappers from decoded FIT messages to the training session model.

#include "common/result.h"
#include "features/training/fit_parser/fit_parse_error.h"
#include "features/training/model/device.h"
#include "features/training/model/lap.h"
#include "features/training/model/training_sub_session.h"
#include "fit/fit_file.h"
#include "fit/messages/lap_message.h"
#include "fit/messages/session_message.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace tavrolo::fit_parser {

/// Microseconds of Unix milliseconds; none far outside any recording (a damaged field).
[[nodiscard]] std::optional<std::int64_t> microsFromMillis(std::int64_t millis);

/// True for the file types that hold an activity: activity and workout.
[[nodiscard]] bool isValidFile(std::optional<std::int64_t> fileType);

/// The part after the last "." in lower case: "Trail Run" gives "trail run".
[[nodiscard]] QString parseFitSport(const QString &text);

/// The profile's name of a FIT sport number ("running", "cycling"); none for a number the
/// profile does not list.
[[nodiscard]] std::optional<QString> fitSportName(std::int64_t sport);

/// "GarminProduct." and the product's profile name for a Garmin device; "unknown" for other
/// makers and for a product number the profile does not list.
[[nodiscard]] QString parseProductName(std::int64_t product,
                                       std::optional<std::int64_t> manufacturer);

/// The recording device from the first file_id message: maker "garmin", "polar" or "unknown"
/// and its product name.
[[nodiscard]] training::Device parseDevice(const fit::FitFile &file);

/// The session id a file gives by itself; none without a file_id message.
[[nodiscard]] std::optional<QString>
createIdFromFileIdMessage(const fit::FitFile &file,
                          std::span<const training::TrainingSubSession> subSessions);

/// A sub-session without laps. Its start is start_time, or `fallbackStartMillis` when the
/// message has no usable start_time; fails without either, or without total_elapsed_time.
[[nodiscard]] common::Result<training::TrainingSubSession, FitParseError>
fromSessionMessage(const fit::SessionMessage &message,
                   std::optional<std::int64_t> fallbackStartMillis = std::nullopt);

/// A lap without samples whose type is the lap's sport number as text; its start as for a
/// sub-session. One without total_elapsed_time ends at its timestamp when that lies after its
/// start, else at `fallbackEndMillis` when that does, else where it starts.
[[nodiscard]] common::Result<training::Lap, FitParseError>
fromLapMessage(const fit::LapMessage &message,
               std::optional<std::int64_t> fallbackStartMillis = std::nullopt,
               std::optional<std::int64_t> fallbackEndMillis = std::nullopt);

} // namespace tavrolo::fit_parser
