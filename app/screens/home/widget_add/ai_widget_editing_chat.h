#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace tavrolo::agent {
class AgentToolOverrideScope;
class GeneratedWidgetValidator;
} // namespace tavrolo::agent

namespace tavrolo::agent_chat {
class AgentChatSessionStore;
}

namespace tavrolo::home_widget_add {

class AddEditWidgetController;

/// What the editor's assistant chat runs on. The chat and the validator are needed; the
/// override scope and the chat state store are used when registered.
struct AiWidgetEditingServices
{
    agent_chat::EmbeddedAgentChatFactory chats;
    std::shared_ptr<agent::GeneratedWidgetValidator> validator;
    std::shared_ptr<agent::AgentToolOverrideScope> overrides{};
    std::shared_ptr<agent_chat::AgentChatSessionStore> sessions{};
};

/// The services in registry, or none when the chat or the validator is missing.
[[nodiscard]] std::optional<AiWidgetEditingServices>
findAiWidgetEditingServices(runtime::ServiceRegistry &registry);

/// The key the chat's state is kept under while the chat is shown.
[[nodiscard]] QString widgetEditorChatStateKey(const AddEditWidgetController &editor);

/// The chat about the edited widget: each message goes with the widget as it is and the
/// instructions, the assistant's widget tool previews instead of storing, and the widgets it
/// draws offer "Apply changes to widget".
[[nodiscard]] agent_chat::EmbeddedAgentChatOptions
widgetEditorChatOptions(AddEditWidgetController &editor,
                        agent_chat::RenderedWidgetAction acceptChange);

/// The one tool the editor answers itself; a call that comes after the editor closed answers
/// that it closed.
[[nodiscard]] agent_chat::ToolOverrides
widgetEditorToolOverrides(AddEditWidgetController &editor,
                          std::shared_ptr<agent::GeneratedWidgetValidator> validator);

/// The AI tab of the widget editor: a new conversation about the widget for as long as it is
/// shown. Its tool override goes in after the first frame under the tab as owner; going away
/// clears that override (no other owner's) and the chat's state.
class AiWidgetEditingChat final : public QWidget
{
    Q_OBJECT

public:
    AiWidgetEditingChat(AddEditWidgetController &editor,
                        AiWidgetEditingServices services,
                        QWidget *parent = nullptr);
    ~AiWidgetEditingChat() override;

    /// The tab over the registered services, or nullptr when they are missing or make no chat.
    static QWidget *create(AddEditWidgetController &editor, QWidget *parent);

    [[nodiscard]] const QString &overrideOwner() const { return m_owner; }

    /// Runs "Apply changes to widget" on a drawn widget and tells the user how it went.
    void acceptChange(const agent_chat::AgentRenderedWidget &widget);

private:
    void installToolOverrides();

    QPointer<AddEditWidgetController> m_editor;
    AiWidgetEditingServices m_services;
    QString m_owner;
    QString m_stateKey;
    std::unique_ptr<agent_chat::EmbeddedAgentChat> m_chat;
};

} // namespace tavrolo::home_widget_add
