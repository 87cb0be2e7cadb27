#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::agent_chat {

class ChatHistoryProvider;

/// What the history dialog and the history sheet have in common: the history, its search field
/// and the slot the list of matching conversations is built into again on each search.
class ConversationSearchList : public QWidget
{
    Q_OBJECT

public:
    void setQuery(const QString &query);

    /// Builds the list again from the history.
    virtual void rebuild() = 0;

    /// The entries' titles as listed.
    [[nodiscard]] QStringList listedTitles() const;

    [[nodiscard]] kit::TavroloDenseTextField *searchField() const { return m_search; }

protected:
    ConversationSearchList(std::shared_ptr<ChatHistoryProvider> history, QWidget *parent);

    /// The search field over the conversations, searching as its text changes.
    [[nodiscard]] kit::TavroloDenseTextField *makeSearchField(const QString &label,
                                                              const QString &objectName);

    /// "No previous conversations", or "No matching conversations" while searching.
    [[nodiscard]] QString emptyListTitle() const;

    std::shared_ptr<ChatHistoryProvider> m_history;
    QString m_query;
    kit::TavroloDenseTextField *m_search = nullptr;
    QVBoxLayout *m_listSlot = nullptr;
    QWidget *m_list = nullptr;
};

} // namespace tavrolo::agent_chat
