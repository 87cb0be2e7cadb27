/*
 * Holds the search state shared by conversation lists: text typed in the field goes to setQuery(),
 * which stores it and has the subclass rebuild its list.
 */
#include "screens/agent_chat/ui/conversation_search_list.h"

#include "features/agent_chat/chat_history_provider.h"
#include "l10n/l10n.h"
#include "screens/agent_chat/ui/chat_list_parts.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

namespace tavrolo::agent_chat {

using L10n = l10n::L10n;

// Builds no list, since rebuild() is pure virtual and the subclass does not exist yet. An initial
// setQuery() with an empty text does not build one either, as it equals the starting query.
ConversationSearchList::ConversationSearchList(std::shared_ptr<ChatHistoryProvider> history,
                                               QWidget *parent)
    : QWidget(parent)
    , m_history(std::move(history))
{}

void ConversationSearchList::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    // Stored before rebuilding, so that emptyListTitle() already answers for the new query.
    m_query = query;
    rebuild();
}

QStringList ConversationSearchList::listedTitles() const
{
    return lineTextsUnder(m_list, QStringLiteral("history-entry-title"));
}

kit::TavroloDenseTextField *ConversationSearchList::makeSearchField(const QString &label,
                                                                    const QString &objectName)
{
    // The callback captures this, which holds because the field is a child and dies with the
    // widget. The caller still has to place the field.
    m_search = new kit::TavroloDenseTextField(
        {.field = {.label = label,
                   .hint = L10n::pick(u"Search conversations...", u"Hae keskusteluja..."),
                   .onChanged = [this](const QString &text) { setQuery(text); }}},
        this);
    m_search->setObjectName(objectName);
    return m_search;
}

QString ConversationSearchList::emptyListTitle() const
{
    return m_query.isEmpty()
               ? L10n::pick(u"No previous conversations", u"Ei aiempia keskusteluja")
               : L10n::pick(u"No matching conversations", u"Ei vastaavia keskusteluja");
}

} // namespace tavrolo::agent_chat
