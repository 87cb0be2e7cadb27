/*
 * Keeps three things in step when a mention is chosen, edited or removed: the token in the text,
 * the registered item and the host's attachment. The methods return text edits instead of applying
 * them, so the caller has to put each edit into its text.
 */
#include "screens/agent_chat/ui/mention_attachments.h"

namespace tavrolo::agent_chat {

MentionAttachments::MentionAttachments(MentionAttachmentId attachmentId, Callbacks callbacks)
    : m_attachmentId(std::move(attachmentId))
    , m_callbacks(std::move(callbacks))
{}

MentionEdit MentionAttachments::choose(const QString &text,
                                       const AgentMentionParseResult &parse,
                                       const global_search::SearchResult &item)
{
    const MentionEdit edit = insertMentionToken(text, parse, item.id);
    m_registered.registerTokenData(parse.domainQuery, item.id, item);
    const QString token = mentionKey(parse.domainQuery, item.id);
    // The stored range begins where the mention was typed and spans the token's length: start 5
    // with a token of 8 characters gives 5 to 13.
    m_book.insert(m_attachmentId(item),
                  MentionToken{token,
                               parse.mentionStart,
                               parse.mentionStart + int(token.size()),
                               parse.domainQuery,
                               item.id,
                               item});
    if (m_callbacks.onAttachmentAdded)
        m_callbacks.onAttachmentAdded(item);
    return edit;
}

void MentionAttachments::syncWithText(const QString &text)
{
    if (m_book.isEmpty())
        return;
    for (const QString &id : m_book.takeBrokenTokens(text)) {
        if (m_callbacks.onRemoveAttachment)
            m_callbacks.onRemoveAttachment(id);
    }
}

std::optional<MentionEdit> MentionAttachments::removeAttachmentAndToken(const QString &text,
                                                                        const QString &attachmentId)
{
    std::optional<MentionEdit> edit;
    if (const MentionToken *token = m_book.find(attachmentId)) {
        // The token points into the book, so it is used for the cut and the cache before its entry
        // is removed.
        edit = cutMentionToken(text, *token);
        m_registered.removeTokenFromCache(token->domain, token->id);
        m_book.remove(attachmentId);
    }
    // Runs even without a token, since an attachment may have none; the result is then empty.
    if (m_callbacks.onRemoveAttachment)
        m_callbacks.onRemoveAttachment(attachmentId);
    return edit;
}

} // namespace tavrolo::agent_chat
