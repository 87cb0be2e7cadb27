#pragma once

#include "agent_core/agent_event.h"
#include "agent_core/agent_seams.h"
#include "features/agent/sse_event.h"

#include <optional>

namespace tavrolo::agent {

/// The chat's event for one event of the turn loop.
[[nodiscard]] SSEEvent agentEventToSse(const agent_core::AgentEvent &event);

/// The loop's confirmation request in the chat's type: pending, nothing selected.
[[nodiscard]] std::optional<agent_chat::ConfirmationRequestData>
mapConfirmation(const std::optional<agent_core::ConfirmationRequestData> &request);

/// The chat's answer to a confirmation request in the loop's type.
[[nodiscard]] std::optional<agent_core::ConfirmationResponsePayload>
coreConfirmationResponse(const std::optional<ConfirmationResponsePayload> &payload);

} // namespace tavrolo::agent
