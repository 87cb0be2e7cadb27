#pragma once

#include "screens/agent_chat/ui/agent_mention.h"

#include <QString>

#include <vector>

namespace tavrolo::agent_chat {

/// The composer's text (tokens in their literal form, which is what is sent) against the field's
/// document, where each registered token is one object character drawn as a chip.
class MentionDocumentMap final
{
public:
    /// The character that stands for a chip in the document.
    static constexpr char16_t chipCharacter = u'\uFFFC';

    MentionDocumentMap(const QString &text, const RegisteredMentions &registered);

    /// The document's text: the model text with each chip's token cut to one object character.
    [[nodiscard]] const QString &documentText() const { return m_documentText; }

    /// The registered tokens in text order; the n-th object character draws the n-th of them.
    [[nodiscard]] const std::vector<MentionToken> &chips() const { return m_chips; }

    /// A model offset inside a chip's token goes to the chip's near edge.
    [[nodiscard]] int documentPosition(int modelPosition) const;
    /// A document offset after a chip lands after its whole token.
    [[nodiscard]] int modelPosition(int documentPosition) const;

private:
    QString m_documentText;
    std::vector<MentionToken> m_chips;
};

} // namespace tavrolo::agent_chat
