#pragma once

#include "features/training/data/queries/get_sessions.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::training {

/// The stored session as its domain-prefixed map, with the user's session scripts applied in
/// order when a script repository and evaluator are registered. Script trouble never fails the
/// call: it is logged and recorded in the map.
QCoro::Task<std::optional<nlohmann::ordered_json>>
getTrainingSessionByIdAsMap(SessionReadContext context, QString id);

} // namespace tavrolo::training
