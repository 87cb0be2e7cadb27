#pragma once

#include "agent_core/agent_seams.h"
#include "agent_core/llm_messages.h"
#include "agent_core/mcp_tool.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::agent_core {

class LocalAgentToolHost;
class LocalToolRegistry;

// Which tools a turn offers. A small local model answers better with few tools and none while
// the user only chats, so with the small-model workarounds on the tools are routed by word
// tests on the user's messages; with them off every model-facing tool is offered.

/// The non-blank user messages of the history, in order, then the new message.
[[nodiscard]] QStringList toolSelectionMessages(const QString &userMessage,
                                                const std::vector<LLMMessage> &history);

/// The tools routed (or, with the workarounds off, all tools) for each text, each tool once, in
/// the order first added; the plan tools todo_write and todo_read are never among them.
[[nodiscard]] std::vector<MCPTool> selectToolsForMessages(const QStringList &texts,
                                                          const std::vector<MCPTool> &tools,
                                                          bool workaroundsOn);

/// The tools one text asks for by the fixed keyword rules; none without tool intent.
[[nodiscard]] std::vector<MCPTool> prioritizeOnDeviceTools(const QString &text,
                                                           const std::vector<MCPTool> &tools);

/// Whether the lower-cased text holds any tool-intent word (substrings: "hr" counts in "three").
[[nodiscard]] bool hasToolIntent(const QString &lowerText);

/// The texts of the last four user and assistant messages, then the user message: what the
/// prompt builder reads the request from.
[[nodiscard]] QString messageWithRecentContext(const QString &userMessage,
                                               const std::vector<LLMMessage> &history);

/// Whether the message carries a widget inside a closed "<user_attached_context>" block.
[[nodiscard]] bool messageHasWidgetAttachment(const QString &userMessage);

/// The advertiser of a loop: loads the model-facing tools the host has registered once, from
/// the registry (the built-in catalogue when none is given), and keeps them for its lifetime.
class LocalToolAdvertiser final : public ToolAdvertiser
{
public:
    LocalToolAdvertiser(std::shared_ptr<LocalAgentToolHost> host,
                        std::shared_ptr<LocalToolRegistry> registry,
                        bool workaroundsOn,
                        bool simplifyToolSchemas);

    [[nodiscard]] ToolSelection selectTools(const QString &userMessage,
                                            const std::vector<LLMMessage> &history) override;

    /// The registry's tools that the host runs and the model may see, in registry order.
    [[nodiscard]] const std::vector<MCPTool> &loadedTools();

private:
    std::shared_ptr<LocalAgentToolHost> m_host;
    std::shared_ptr<LocalToolRegistry> m_registry;
    bool m_workaroundsOn;
    bool m_simplifyToolSchemas;
    std::optional<std::vector<MCPTool>> m_loaded;
};

} // namespace tavrolo::agent_core
