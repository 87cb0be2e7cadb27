#pragma once

#include "agent_core/agent_seams.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tavrolo::agent_core {

// Tool results shrunk before the model reads them, so a year of query rows or the rows of every
// chart a program drew do not use up a small model's context. Pure; each copies what it changes.

/// A list of more than 25 items becomes per-field statistics over all its rows and 3 samples.
[[nodiscard]] nlohmann::ordered_json compactResultForModel(const nlohmann::ordered_json &value);

/// A run_code envelope keeps its result compacted and only counts and errors of its inner tool
/// calls and charts (setting "visualization_emitted" when it drew any); other values unchanged.
[[nodiscard]] nlohmann::ordered_json compactRunCodeForModel(const nlohmann::ordered_json &value);

/// Every uniform list of 8 or more rows inside the value becomes a tabular text
/// ("rows[8]{date,distance}:" and one line per row), labelled by the key that holds it.
[[nodiscard]] nlohmann::ordered_json
encodeLargeUniformListsAsToon(const nlohmann::ordered_json &value,
                              const std::string &label = "rows");

/// What the model reads for a failed run_code: its error, up to 3 structured errors and a fixed
/// instruction for one simpler retry.
[[nodiscard]] nlohmann::ordered_json runCodeErrorForModel(const nlohmann::ordered_json &result);

/// The loop's result-shaping seam: compaction and row text for successes, run_code's error
/// payload or the bare error for failures.
class CompactingResultShaper final : public ToolResultShaper
{
public:
    nlohmann::ordered_json shapeSuccess(const LLMToolCall &call,
                                        nlohmann::ordered_json value) override;
    nlohmann::ordered_json shapeFailure(const LLMToolCall &call,
                                        const nlohmann::ordered_json &result) override;
};

} // namespace tavrolo::agent_core
