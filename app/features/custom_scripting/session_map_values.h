#pragma once

#include <QStringList>

#include <nlohmann/json.hpp>

namespace tavrolo::custom_scripting {

/// Gives a session map the values of the used metrics named by their domain alone
/// ("training.distance") that it lacks: the map carries the session's own values under its
/// integration ("garmin.training.distance"), and a script reads them under either key. Keys
/// the map holds already, and maps of no session, are left as they are.
void addSessionOwnValues(nlohmann::ordered_json &map, const QStringList &usedMetrics);

} // namespace tavrolo::custom_scripting
