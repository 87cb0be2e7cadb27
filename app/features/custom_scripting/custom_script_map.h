#pragma once

#include "common/result.h"
#include "features/training/data/queries/session_scripts.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace tavrolo::custom_scripting {

/// "ScriptType." and the case name.
[[nodiscard]] QString scriptTypeText(training::ScriptType type);
/// "session" or "date": the form the scripts file keeps.
[[nodiscard]] QString scriptTypeCaseName(training::ScriptType type);

/// The entry of "custom_scripts.json": "id", "name", "script", "scriptType", "usedMetrics",
/// "resultQuerableVariables", "executionTimeoutSeconds" (whole seconds), then the version
/// fields that are present.
[[nodiscard]] nlohmann::ordered_json customScriptToMap(const training::CustomTavroloScript &script);

/// Reads one entry; the error text names what is wrong. Missing "id" and "script" are empty,
/// an unknown "scriptType" is a session script, a missing time limit is 5 seconds; a missing or
/// empty "name", a time limit that is not a whole number, a list element of the wrong kind or
/// a version time that is no date-time rejects the entry.
[[nodiscard]] common::Result<training::CustomTavroloScript, QString>
customScriptFromMap(const nlohmann::ordered_json &map);

} // namespace tavrolo::custom_scripting
