#pragma once

#include "screens/agent_chat/ui/chat_header_services.h"
#include "ui_kit/kit/menu/menu_rules.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <vector>

namespace tavrolo::agent_chat {

/// The menu entry both header layouts share: "Delete conversation".
class ChatMenuActions final
{
public:
    ChatMenuActions() = delete;

    [[nodiscard]] static std::vector<kit::TavroloMenuItem>
    getMenuActions(QWidget *context, const AgentChatHeaderServices &services);

    /// Asks, then deletes the open conversation of the context's chat; a notice when there is
    /// none.
    static QCoro::Task<void> confirmDeleteCurrentConversation(QWidget *context,
                                                              AgentChatHeaderServices services);
};

/// The controls at the right end of a chat's top bar. Wide: history, copy, information and the
/// options menu; narrow: the options menu alone, holding all of them. Every action works on
/// the chat session found from this row.
class AgentChatAppBarActions final : public QWidget
{
    Q_OBJECT

public:
    AgentChatAppBarActions(AgentChatHeaderServices services,
                           bool isMobile,
                           QWidget *parent = nullptr);

    [[nodiscard]] bool isMobile() const { return m_isMobile; }

    /// A new conversation titled "New Chat" in the chat's session; nothing without one.
    void startNewConversation();
    /// The open conversation as text on the clipboard, with a notice either way.
    void copyCurrentConversationToClipboard();
    QCoro::Task<void> showPrivacyInfo();
    /// Opens the privacy page in the browser, or says it could not.
    void launchPrivacyPolicy();
    QCoro::Task<void> showHistorySheet();

    /// The options menu's entries in this layout.
    [[nodiscard]] std::vector<kit::TavroloMenuItem> menuItems();
    /// Opens the options menu under its button, as a tap does.
    void openOptionsMenu();

private:
    AgentChatHeaderServices m_services;
    bool m_isMobile;
    QWidget *m_options = nullptr;
};

} // namespace tavrolo::agent_chat
