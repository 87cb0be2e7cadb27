/*
 * Fakes the embedded agent chat for tests: the factory builds chats that show a centred label and
 * write what they are handed into one FakeChatRecord. A caller that keeps its own pointer to the
 * record can read it after the chats are gone. Attachments and overrides hold the last value set,
 * while options and new conversations add up over all chats.
 */
#pragma once

#include "features/agent_chat/embedded_agent_chat.h"

#include <QLabel>

#include <memory>
#include <vector>

namespace tavrolo::home::testing {

/// Chats that record what the panel gives them; every chat made shares one record.
struct FakeChatRecord
{
    std::vector<agent_chat::EmbeddedAgentChatOptions> created;
    std::vector<agent_chat::WidgetAttachment> attachments;
    agent_chat::ToolOverrides overrides;
    int newConversations = 0;
};

class FakeEmbeddedChat final : public agent_chat::EmbeddedAgentChat
{
public:
    FakeEmbeddedChat(std::shared_ptr<FakeChatRecord> record, QWidget *parent)
        : m_record(std::move(record))
        , m_view(new QLabel(QStringLiteral("How can I help with your dashboard?"), parent))
    {
        m_view->setAlignment(Qt::AlignCenter);
    }

    QWidget *widget() override { return m_view; }

    void setAttachments(std::vector<agent_chat::WidgetAttachment> attachments) override
    {
        m_record->attachments = std::move(attachments);
    }

    void setToolOverrides(agent_chat::ToolOverrides overrides) override
    {
        m_record->overrides = std::move(overrides);
    }

    void startNewConversation() override { ++m_record->newConversations; }

private:
    std::shared_ptr<FakeChatRecord> m_record;
    // Owned by the Qt parent given to the constructor, so the fake has no delete of its own.
    QLabel *m_view;
};

inline std::shared_ptr<agent_chat::EmbeddedAgentChatFactory>
fakeChatFactory(std::shared_ptr<FakeChatRecord> record)
{
    return std::make_shared<agent_chat::EmbeddedAgentChatFactory>(
        agent_chat::EmbeddedAgentChatFactory{
            [record](agent_chat::EmbeddedAgentChatOptions options, QWidget *parent) {
                // Noted before the chat exists; the captured pointer keeps the record alive as
                // long as the factory.
                record->created.push_back(options);
                return std::make_unique<FakeEmbeddedChat>(record, parent);
            }});
}

} // namespace tavrolo::home::testing
