#pragma once

#include "ui_kit/kit/brightness.h"

#include <QColor>

namespace tavrolo::kit {

/// Positive states (connected, signed in, success).
[[nodiscard]] QColor getGreen(Brightness brightness);

/// Errors and destructive states: the scheme's error colour.
[[nodiscard]] QColor getRed(Brightness brightness);

/// The accent of AI-related visuals.
[[nodiscard]] QColor getTavroloAiRed(Brightness brightness);

/// The page background, painted behind the sections of grouped settings screens.
[[nodiscard]] QColor getIosGroupedBackgroundColor(Brightness brightness);

} // namespace tavrolo::kit
