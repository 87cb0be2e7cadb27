/*
 * Runs the browsing, searching and ticking of items that can be attached to a chat. Choosing a
 * kind, clearing a search, retrying and asking for more all go through startLoad, which numbers
 * the request and starts the load coroutine; its answer is applied only while that number is still
 * the newest. Paged kinds send the search text to the loader, while the others filter the items
 * already held. The list on show is kept apart from the full list and from the ticked items, and a
 * changed signal follows each update so that a view can read the state again.
 */
#include "screens/agent_chat/ui/attachment_picker_controller.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/attachment_converter.h"

#include <QPointer>

#include <array>

namespace tavrolo::agent_chat {
namespace {

namespace gs = global_search;

struct KindRow
{
    const char16_t *label;
    gs::SearchDomain domain;
    // True sends searches to the loader and allows loading more; false means one load, then
    // filtering in memory.
    bool furtherPages;
};

// In the order of AgentAttachmentType.
constexpr std::array<KindRow, 6> kindRows{{
    {u"Training", gs::SearchDomain::training, true},
    {u"Sleep", gs::SearchDomain::sleep, true},
    {u"Activity", gs::SearchDomain::activity, true},
    {u"Widget", gs::SearchDomain::widget, false},
    {u"Training session plan template", gs::SearchDomain::template_, false},
    {u"Planned training session", gs::SearchDomain::plannedSession, false},
}};

const KindRow &rowOf(AgentAttachmentType type)
{
    // The enum value is the row index, so reordering either side alone mixes up labels and
    // domains. A value past the last row makes at() throw std::out_of_range.
    return kindRows.at(static_cast<std::size_t>(type));
}

QString previewOf(const AgentAttachment &attachment)
{
    return std::visit(
        [](const auto &kind) -> QString {
            // A kind without a previewText overload compiles too and gives an empty preview, which
            // matches no search text, so such items are found by their display name alone.
            if constexpr (requires { previewText(kind); })
                return previewText(kind);
            else
                return {};
        },
        attachment.kind());
}

} // namespace

AttachmentPickerController::AttachmentPickerController(SearchLoader loader,
                                                       std::shared_ptr<runtime::Clock> clock,
                                                       QObject *parent)
    : QObject(parent)
    , m_loader(std::move(loader))
    , m_searchDebounce(searchDelay, std::move(clock))
{}

QString AttachmentPickerController::typeLabel(AgentAttachmentType type)
{
    return QString::fromUtf16(rowOf(type).label);
}

bool AttachmentPickerController::hasFurtherPages(AgentAttachmentType type)
{
    return rowOf(type).furtherPages;
}

QString AttachmentPickerController::searchPlaceholder(AgentAttachmentType type)
{
    return QStringLiteral("Search ") + typeLabel(type).toLower() + QStringLiteral("...");
}

bool AttachmentPickerController::canLoadMore() const
{
    return m_selectedType && hasFurtherPages(*m_selectedType) && m_searchText.isEmpty()
           && m_hasMore;
}

void AttachmentPickerController::chooseType(std::optional<AgentAttachmentType> type)
{
    if (type == m_selectedType)
        return;
    m_searchDebounce.cancel();
    // Makes the answer of a load still under way stale, which matters most when the new choice is
    // none and no newer load takes over the number.
    ++m_loadGeneration;
    m_selectedType = type;
    m_searchText.clear();
    m_allItems.clear();
    m_filteredItems.clear();
    m_offset = 0;
    m_hasMore = true;
    m_isLoading = false;
    m_errorMessage.reset();
    emit changed();
    if (type)
        startLoad(true, std::nullopt);
}

void AttachmentPickerController::setSearchText(const QString &text)
{
    // Read before the text is replaced, since afterwards an emptied search can't be told from one
    // that was never there.
    const bool wasSearching = !m_searchText.isEmpty();
    m_searchText = text.toLower();
    m_searchDebounce.cancel();
    if (!m_searchText.isEmpty()) {
        // The guard turns a late callback into a no-op once the controller is gone.
        QPointer<AttachmentPickerController> self(this);
        m_searchDebounce.run([self] {
            if (self)
                self->applySearch();
        });
        // Announced before the delay has passed, because the new text already changes what
        // canLoadMore answers.
        emit changed();
        return;
    }
    // The held items of a paged kind are the last search's hits: the unsearched list starts
    // again from its first page, so "Load More" continues it rather than the search.
    if (wasSearching && m_selectedType && hasFurtherPages(*m_selectedType)) {
        startLoad(true, std::nullopt);
        return;
    }
    // The full list is still held here, so it can be shown again without asking the loader.
    m_filteredItems = m_allItems;
    emit changed();
}

void AttachmentPickerController::applySearch()
{
    if (!m_selectedType)
        return;
    // The held pages of such a kind may be just a part of what is stored, so the loader has to
    // search. The filter below would miss items not loaded yet.
    if (hasFurtherPages(*m_selectedType)) {
        startLoad(true, m_searchText);
        return;
    }
    m_filteredItems.clear();
    for (const AgentAttachment &item : m_allItems) {
        if (item.getDisplayName().toLower().contains(m_searchText)
            || previewOf(item).toLower().contains(m_searchText))
            m_filteredItems.push_back(item);
    }
    emit changed();
}

void AttachmentPickerController::loadMore()
{
    // m_offset moves on when a page arrives, not when it is asked for, so a second request during
    // a load would fetch the same page twice.
    if (canLoadMore() && !m_isLoading)
        startLoad(false, std::nullopt);
}

void AttachmentPickerController::retry()
{
    startLoad(true, std::nullopt);
}

void AttachmentPickerController::startLoad(bool reset, std::optional<QString> query)
{
    // load dereferences the chosen kind without a test of its own, so this check has to come
    // first.
    if (!m_selectedType)
        return;
    if (reset) {
        m_offset = 0;
        m_hasMore = true;
    }
    m_isLoading = true;
    m_errorMessage.reset();
    emit changed();
    // The task runs up to its first suspension within this call, so load reads the kind and the
    // offset as they are now.
    runtime::fireAndForget(load(reset, std::move(query), ++m_loadGeneration),
                           QStringLiteral("attachment picker load"));
}

QCoro::Task<void>
AttachmentPickerController::load(bool reset, std::optional<QString> query, int generation)
{
    // The controller can be destroyed while the search is suspended, so members are reached
    // through this pointer after the co_await, not through this.
    QPointer<AttachmentPickerController> self(this);
    const gs::SearchDomain domain = rowOf(*m_selectedType).domain;
    const gs::SearchOptions options{.domains = std::set<gs::SearchDomain>{domain},
                                    .includeTags = false,
                                    .limit = pageSize,
                                    .offset = reset ? 0 : m_offset};
    // A local copy keeps the callable alive until the search ends, even if the controller that
    // owns m_loader goes first.
    const SearchLoader loader = m_loader;
    std::vector<AgentAttachment> page;
    bool failed = false;
    try {
        const std::vector<gs::SearchResult> results = co_await loader(options, query);
        page = AttachmentConverter::searchResultsToAttachments(results);
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Error loading domain data: ")
                                   + QString::fromUtf8(error.what()));
        failed = true;
    }
    // An outdated answer leaves everything alone, the loading flag included, because that flag now
    // belongs to the newer load or kind.
    if (!self || self->m_loadGeneration != generation)
        co_return;
    self->m_isLoading = false;
    if (failed) {
        self->m_errorMessage = QStringLiteral("Failed to load data");
        emit self->changed();
        co_return;
    }
    // A full page hints at more: 50 hits keep loading on offer, 49 end it. With exactly 50 stored
    // items the next page comes back empty and ends it then.
    const bool full = std::ssize(page) >= pageSize;
    if (reset) {
        // The old items are replaced only once the new page is here, so a failed reload leaves
        // them in place.
        self->m_allItems = std::move(page);
        self->m_offset = pageSize;
    } else {
        std::ranges::move(page, std::back_inserter(self->m_allItems));
        // Offsets run 0, 50, 100 as pages arrive. A failed page returns earlier, so the next
        // attempt asks for the same offset.
        self->m_offset += pageSize;
    }
    self->m_hasMore = full;
    self->m_filteredItems = self->m_allItems;
    emit self->changed();
}

void AttachmentPickerController::setSelected(const QString &id, bool selected)
{
    const auto sameId = [&id](const AgentAttachment &item) { return item.id() == id; };
    if (!selected) {
        m_selectedIds.erase(id);
        // Unticking doesn't look at the list on show, so an item ticked under another kind or
        // search can still be removed.
        std::erase_if(m_selected, sameId);
        emit changed();
        return;
    }
    const auto first = std::ranges::find_if(m_filteredItems, sameId);
    if (first == m_filteredItems.end() || m_selectedIds.contains(id))
        return;
    m_selectedIds.insert(id);
    // A copy is kept, so the ticked item outlives later changes of the list. The id set and this
    // vector must change together.
    m_selected.push_back(*first);
    emit changed();
}

} // namespace tavrolo::agent_chat
