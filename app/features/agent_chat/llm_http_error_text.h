#pragma once

#include "features/agent_chat/chat_json.h"

#include <QString>

#include <optional>

namespace tavrolo::agent_chat {

/// The sentence the user reads for a failed model-provider request, in the UI's language;
/// none when the data do not describe such a failure.
[[nodiscard]] std::optional<QString> llmHttpErrorUserMessage(const Json &data);

} // namespace tavrolo::agent_chat
