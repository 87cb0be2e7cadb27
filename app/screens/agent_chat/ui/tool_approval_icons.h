#pragma once

#include "screens/agent_chat/ui/tool_parameter_lines.h"
#include "ui_kit/kit/icons.h"

#include <QString>

namespace tavrolo::agent_chat {

// The glyphs of the approval card and its parameter lines, by their names in the kit's pinned
// Lucide font: a code point names a glyph of that font only.
namespace tool_icons {
inline constexpr kit::Icon approval{0xE1FF};         // shield-check
inline constexpr kit::Icon dataQuery{0xE0AD};        // database
inline constexpr kit::Icon sportTypes{0xE3A1};       // dumbbell
inline constexpr kit::Icon widget{0xE1C1};           // layout-dashboard
inline constexpr kit::Icon trainingTemplate{0xE086}; // clipboard-list
inline constexpr kit::Icon calendar{0xE2B9};         // calendar-days
inline constexpr kit::Icon genericTool{0xE1B1};      // wrench
inline constexpr kit::Icon rawJson{0xE36A};          // braces
inline constexpr kit::Icon formattedView{0xE106};    // list
inline constexpr kit::Icon copy{0xE09E};             // copy
inline constexpr kit::Icon approveAlways{0xE38E};    // check-check
inline constexpr kit::Icon metrics{0xE2A5};          // chart-line
inline constexpr kit::Icon aggregation{0xE201};      // sigma
inline constexpr kit::Icon filter{0xE0DC};           // filter
inline constexpr kit::Icon limit{0xE0EF};            // hash
inline constexpr kit::Icon dateCombining{0xE44C};    // combine
} // namespace tool_icons

/// The icon of a tool on its approval card, by its name in lower case; a wrench for any other.
[[nodiscard]] kit::Icon toolIcon(const QString &toolName);

/// The icon before one section of the metric query's parameter lines.
[[nodiscard]] kit::Icon parameterSectionIcon(ParameterSectionKind kind);

} // namespace tavrolo::agent_chat
