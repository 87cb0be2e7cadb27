#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace tavrolo::home_widget_add {

/// The version-2 widget map in pasted JSON: given bare, under "tavrolo_widget", or as the first
/// element of a list inside a larger object (an exported dashboard). Only the outer form and the
/// version are checked; the editor reads the rest. The failure is the message shown after
/// "Invalid widget JSON: ".
[[nodiscard]] common::Result<nlohmann::ordered_json, QString>
parseWidgetJsonMap(const QString &text);

} // namespace tavrolo::home_widget_add
