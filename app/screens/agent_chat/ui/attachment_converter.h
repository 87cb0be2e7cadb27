#pragma once

#include "features/agent_chat/agent_attachment.h"
#include "features/search/models/search_models.h"

#include <vector>

namespace tavrolo::agent_chat {

/// Turns hits of the global search into chat attachments. A hit's payload is closed by its
/// domain, so every hit has an attachment kind.
class AttachmentConverter final
{
public:
    AttachmentConverter() = delete;

    [[nodiscard]] static AgentAttachment
    searchResultToAttachment(const global_search::SearchResult &result);
    /// The attachments of the hits, in their order.
    [[nodiscard]] static std::vector<AgentAttachment>
    searchResultsToAttachments(const std::vector<global_search::SearchResult> &results);
};

} // namespace tavrolo::agent_chat
