#pragma once

#include "common/result.h"
#include "features/agent_chat/embedded_agent_chat.h"
#include "features/planning/workout_step.h"

#include <QString>

#include <vector>

// How create_training_template and update_training_template read a template's "structure":
// one walk that turns time lengths into seconds and one step reader, so the two tools cannot
// read the same steps differently.
namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// Create's leniency, in place on its copy of the arguments: when "structure" is a list,
/// every element becomes a step map (a text holding a step's JSON is decoded; any other text
/// or value becomes a 'fallback' active step named by it, lasting the planned time or 30
/// minutes), nested repetitions alike, and then the time lengths are converted as by
/// convertTimeLengthsToSeconds. Anything but a list is left for the reader to refuse.
void prepareCreatedStructure(ToolMap &arguments);

/// Step lengths in minutes ("minute", "minutes", "min", "mins") or hours ("hour", "hours"),
/// any letter case, become whole seconds (halves away from zero), in the steps of the list and
/// of their nested repetitions; elements that are not maps are skipped. Throws
/// std::invalid_argument when such a length's value is no number. `logEach` logs each change.
void convertTimeLengthsToSeconds(ToolMap &steps, bool logEach);

/// Every element of the list read as a step, or "Invalid structure format: " and why one
/// could not be.
[[nodiscard]] common::Result<std::vector<planning::WorkoutStepPtr>, QString>
readTemplateSteps(const ToolMap &steps);

} // namespace tavrolo::agent_tools
