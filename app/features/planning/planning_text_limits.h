#pragma once

#include <QtGlobal>

// How long the texts of planning data may be, in characters: the editors take no more, and the
// local API refuses more, so no one stored item can make a listing or a screen slow.
namespace tavrolo::planning {

inline constexpr qsizetype maxTemplateTitleLength = 200;
inline constexpr qsizetype maxTemplateDescriptionLength = 2000;
/// A phase's name and every other text of a step.
inline constexpr qsizetype maxStepTextLength = 200;
/// Steps of a template at every level of nesting.
inline constexpr int maxTemplateSteps = 500;
inline constexpr int maxTemplateTags = 100;
/// A tag id or a template id.
inline constexpr qsizetype maxIdLength = 200;
inline constexpr qsizetype maxPlannedSessionNotesLength = 2000;

} // namespace tavrolo::planning
