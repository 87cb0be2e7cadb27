#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/agent_chat/ui/attachment_picker_controller.h"

namespace tavrolo::agent_chat {

/// The attachment picker's search over the registered database: the hits of the one domain
/// asked for. None when no database is registered.
[[nodiscard]] AttachmentPickerController::SearchLoader
registeredAttachmentSearch(runtime::ServiceRegistry &registry);

} // namespace tavrolo::agent_chat
