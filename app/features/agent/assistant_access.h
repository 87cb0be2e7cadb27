#pragma once

#include "runtime/runtime_fwd.h"

#include <functional>

class QObject;

namespace tavrolo::settings {
struct LocalAgentSettings;
}

namespace tavrolo::agent {

/// What a chat surface shows: its chat, the prompt to sign in, or the line that the assistant
/// needs a model with the way to Settings → AI.
enum class AssistantAccess { chat, signIn, setUpModel };

/// A signed-in account always chats. Signed out, a build with a sign-in server asks for the
/// sign-in whatever the provider; a build without one chats with the user's own model server
/// and otherwise asks for a model, since nothing the build offers can sign in to the cloud.
[[nodiscard]] AssistantAccess
assistantAccess(bool signInServerConfigured, bool signedIn, const settings::LocalAgentSettings &ai);

/// The same over the build's sign-in server, the registered sign-in state and AI settings.
[[nodiscard]] AssistantAccess assistantAccess(runtime::ServiceRegistry &registry);

/// Calls `onChange`, for the life of `context`, whenever the answer may have changed: the
/// registered sign-in state or settings notified.
void followAssistantAccess(runtime::ServiceRegistry &registry,
                           QObject *context,
                           std::function<void()> onChange);

} // namespace tavrolo::agent
