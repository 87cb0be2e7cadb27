/*
 * Swaps mention tokens that have data for single object characters and converts offsets between
 * the two forms. The constructor builds the shortened text and the chip list together. Both
 * conversions then walk that list and add up the length the earlier chips save, so they rely on
 * tokens that are in text order and don't overlap.
 */
#include "screens/agent_chat/ui/mention_document_map.h"

#include <algorithm>

namespace tavrolo::agent_chat {

MentionDocumentMap::MentionDocumentMap(const QString &text, const RegisteredMentions &registered)
{
    int copied = 0;
    for (MentionToken &token : getMentionTokens(text, registered)) {
        // A token without data stays as typed: copied isn't moved past it, so the next copy
        // includes it.
        if (!token.data)
            continue;
        m_documentText += QStringView(text).mid(copied, token.start - copied);
        m_documentText += QChar(chipCharacter);
        copied = token.end;
        m_chips.push_back(std::move(token));
    }
    m_documentText += QStringView(text).mid(copied);
}

int MentionDocumentMap::documentPosition(int modelPosition) const
{
    int removed = 0;
    for (const MentionToken &chip : m_chips) {
        if (modelPosition <= chip.start)
            break;
        if (modelPosition < chip.end) {
            // Inside a token: the nearer edge of its chip.
            const bool nearerEnd = modelPosition - chip.start > chip.end - modelPosition;
            return chip.start - removed + (nearerEnd ? 1 : 0);
        }
        // A token at 3..7 shrinks from four characters to one, so model offset 9 becomes 9 - 3 =
        // 6.
        removed += int(chip.end - chip.start) - 1;
    }
    return std::max(0, modelPosition - removed);
}

int MentionDocumentMap::modelPosition(int documentPosition) const
{
    int added = 0;
    for (const MentionToken &chip : m_chips) {
        // The chip's place in the document, where earlier chips are already shortened. An offset
        // equal to it is still before the chip and gains nothing from it.
        const int chipAt = chip.start - added;
        if (documentPosition <= chipAt)
            break;
        added += int(chip.end - chip.start) - 1;
    }
    return documentPosition + added;
}

} // namespace tavrolo::agent_chat
