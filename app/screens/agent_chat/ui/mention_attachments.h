#pragma once

#include "screens/agent_chat/ui/agent_mention.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavrolo::agent_chat {

/// What a chosen item becomes for the host: its attachment id (the chosen item's attachment is
/// built by the host's converter).
using MentionAttachmentId = std::function<QString(const global_search::SearchResult &)>;

/// The composer's mention book-keeping between its text and its host's attachment list: the
/// item chosen puts its token in the text and reports its attachment; an edit that moves or
/// changes the token, or removing its chip, ends it.
class MentionAttachments final
{
public:
    struct Callbacks
    {
        std::function<void(const global_search::SearchResult &)> onAttachmentAdded;
        std::function<void(const QString &attachmentId)> onRemoveAttachment;
    };

    MentionAttachments(MentionAttachmentId attachmentId, Callbacks callbacks);

    /// The edit of choosing this item for the mention being typed.
    [[nodiscard]] MentionEdit choose(const QString &text,
                                     const AgentMentionParseResult &parse,
                                     const global_search::SearchResult &item);
    /// Run after every text change.
    void syncWithText(const QString &text);
    /// The remove button of an attachment chip: the edit when a token of it was cut.
    [[nodiscard]] std::optional<MentionEdit> removeAttachmentAndToken(const QString &text,
                                                                      const QString &attachmentId);

    /// Sending forgets which tokens carried attachments; chosen items stay drawn as chips.
    void forgetTokens() { m_book.clear(); }

    [[nodiscard]] const RegisteredMentions &registered() const { return m_registered; }

private:
    MentionAttachmentId m_attachmentId;
    Callbacks m_callbacks;
    RegisteredMentions m_registered;
    MentionTokenBook m_book;
};

} // namespace tavrolo::agent_chat
