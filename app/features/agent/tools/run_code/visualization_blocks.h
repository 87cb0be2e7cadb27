#pragma once

#include "features/agent_chat/chat_content_blocks.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::agent_tools {

/// Why an `emit_visualization` payload is refused; the hint becomes the report's suggestion.
struct VisualizationArtifactValidationError
{
    QString message;
    std::optional<QString> hint{};
};

/// The first rule the payload breaks, or none when it can be drawn as a chart.
[[nodiscard]] std::optional<VisualizationArtifactValidationError>
validateVisualizationArtifact(const nlohmann::ordered_json &payload);

/// One chart widget block per accepted payload of a finished run_code call's "visualizations",
/// in order; a payload that is refused or cannot be converted is skipped.
[[nodiscard]] std::vector<agent_chat::AssistantContentBlock>
buildRunCodeVisualizationBlocks(const nlohmann::ordered_json &toolResult);

} // namespace tavrolo::agent_tools
