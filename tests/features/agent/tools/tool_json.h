#pragma once

#include "features/agent_chat/embedded_agent_chat.h"

namespace tavrolo::agent_tools::testing {

/// A tool's arguments or result written as JSON text.
inline agent_chat::ToolMap json(const char *text)
{
    return agent_chat::ToolMap::parse(text);
}

} // namespace tavrolo::agent_tools::testing
