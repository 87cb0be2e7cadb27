#pragma once

#include "features/agent_chat/embedded_agent_chat.h"

namespace tavrolo::agent_chat {

/// Removes, in place and at every depth (inside maps and lists), every map entry whose key
/// ends in "_samples": the time series the model should not be sent.
void removeSamplePayloadFields(ToolMap &value);

} // namespace tavrolo::agent_chat
