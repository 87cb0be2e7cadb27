#pragma once

#include "features/agent_chat/agent_attachment.h"
#include "features/search/models/search_models.h"
#include "runtime/clock.h"
#include "runtime/debouncer.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tavrolo::agent_chat {

/// The behaviour behind both forms of the attachment picker: the kind being browsed, its loaded
/// pages, the search over them and the ticked items in the order they were ticked.
class AttachmentPickerController final : public QObject
{
    Q_OBJECT

public:
    /// One search of the stored items: the options, then the lower-case text or none.
    using SearchLoader = std::function<QCoro::Task<std::vector<global_search::SearchResult>>(
        global_search::SearchOptions, std::optional<QString>)>;

    static constexpr int pageSize = 50;
    static constexpr runtime::Milliseconds searchDelay{300};

    explicit AttachmentPickerController(
        SearchLoader loader,
        std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared(),
        QObject *parent = nullptr);

    [[nodiscard]] const std::optional<AgentAttachmentType> &selectedType() const
    {
        return m_selectedType;
    }

    [[nodiscard]] const QString &searchText() const { return m_searchText; }

    [[nodiscard]] const std::vector<AgentAttachment> &filteredItems() const
    {
        return m_filteredItems;
    }

    [[nodiscard]] bool isLoading() const { return m_isLoading; }

    [[nodiscard]] const std::optional<QString> &errorMessage() const { return m_errorMessage; }

    /// "Load More" is offered: a kind with further pages, no search text and a full last page.
    [[nodiscard]] bool canLoadMore() const;

    [[nodiscard]] bool isSelected(const QString &id) const { return m_selectedIds.contains(id); }

    [[nodiscard]] const std::set<QString> &selectedIds() const { return m_selectedIds; }

    /// The ticked items in the order they were ticked.
    [[nodiscard]] const std::vector<AgentAttachment> &selectedAttachments() const
    {
        return m_selected;
    }

    /// A different kind clears the search and the list and loads its first page; the ticked
    /// items stay ticked.
    void chooseType(std::optional<AgentAttachmentType> type);
    /// Queries 300 ms after the last change for the paged kinds, filters the loaded items of
    /// the others; an empty text shows the unsearched items again.
    void setSearchText(const QString &text);
    void loadMore();
    /// Reloads the first page without search text, whatever the field holds.
    void retry();
    /// Ticks or unticks every listed item with the id; the first of them is the one kept.
    void setSelected(const QString &id, bool selected);

    /// "Search " and the kind's label in lower case and "...".
    [[nodiscard]] static QString searchPlaceholder(AgentAttachmentType type);
    [[nodiscard]] static QString typeLabel(AgentAttachmentType type);
    [[nodiscard]] static bool hasFurtherPages(AgentAttachmentType type);

signals:
    void changed();

private:
    void startLoad(bool reset, std::optional<QString> query);
    QCoro::Task<void> load(bool reset, std::optional<QString> query, int generation);
    void applySearch();

    SearchLoader m_loader;
    runtime::Debouncer m_searchDebounce;
    std::optional<AgentAttachmentType> m_selectedType;
    QString m_searchText;
    std::vector<AgentAttachment> m_allItems;
    std::vector<AgentAttachment> m_filteredItems;
    int m_offset = 0;
    bool m_hasMore = true;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    // Bumped by every load and kind change: only the newest load's answer is applied.
    int m_loadGeneration = 0;
    std::set<QString> m_selectedIds;
    std::vector<AgentAttachment> m_selected;
};

} // namespace tavrolo::agent_chat
