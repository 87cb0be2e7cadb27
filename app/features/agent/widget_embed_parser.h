#pragma once

#include "common/result.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>

namespace tavrolo::agent {

/// Reads the JSON the assistant wrote after a "@@widget[id]" embed: comments removed, size and
/// depth capped before decoding, a map of version 2 (missing counts as 2, "2" passes) with
/// "version" written back as the number 2. Every refusal reads
/// "Invalid JSON configuration: " and the first reason.
[[nodiscard]] common::Result<widget_spec::Json, QString> parseWidgetConfig(const QString &json);

} // namespace tavrolo::agent
