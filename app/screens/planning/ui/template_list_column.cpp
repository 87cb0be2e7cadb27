/*
 * Fills a scroll area with cards for the planning state's templates that match a query, or with an
 * empty state when none does. sync() is the hub: it runs at construction, on a new query and on
 * the state's changed signal, filters the templates and then updates the cards in place or
 * rebuilds them. Cards are made in batches as the scroll bar nears its end, so m_items covers the
 * front part of m_listed. Tags arrive later from a coroutine that reads them for the whole list at
 * once; a generation number tells a late answer from the current one.
 */
#include "screens/planning/ui/template_list_column.h"

#include "features/planning/state/planning_state.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/template_list_item.h"
#include "screens/planning/ui/template_sidebar_rules.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::planning {

namespace {

constexpr kit::Icon noMatchIcon{0xE4AD}; // search-x

// The key readTags() compares to decide whether a new query is due. A template "a" with two tags
// gives {"a", 2}; a third tag makes it {"a", 3}, which differs. Order counts too, so a re-sorted
// list has another key.
std::vector<std::pair<QString, std::size_t>>
tagKeyOf(const std::vector<TrainingSessionTemplate> &listed)
{
    std::vector<std::pair<QString, std::size_t>> key;
    key.reserve(listed.size());
    for (const TrainingSessionTemplate &shown : listed)
        key.emplace_back(shown.id, shown.tagIds.size());
    return key;
}

} // namespace

TemplateListColumn::TemplateListColumn(PlanningState &planning,
                                       TemplateListColumnOptions options,
                                       QWidget *parent)
    : QScrollArea(parent)
    , m_planning(&planning)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("planning-template-scroll"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *listContent = new QWidget;
    listContent->setObjectName(QStringLiteral("planning-template-list"));
    m_list = new QVBoxLayout(listContent);
    m_list->setContentsMargins(0, 0, 4, 12);
    m_list->setSpacing(m_options.spacing);
    // The stretch stays the last entry of the layout and pushes the cards to the top;
    // makeMoreItems() inserts in front of it.
    m_list->addStretch(1);
    setWidget(listContent);
    // More items as the end comes near, and while the made ones do not fill the view.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        makeItemsWhileNearTheEnd();
    });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        makeItemsWhileNearTheEnd();
    });
    // With `this` as context the connection ends with the column. The call below fills the list at
    // once, without waiting for a first signal.
    connect(&planning, &PlanningState::changed, this, [this] { sync(); });
    sync();
}

void TemplateListColumn::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    sync();
}

// Cards destroyed elsewhere are left out, as their QPointer is null. The returned pointers are
// plain, so they must not be kept across a co_await.
std::vector<TemplateListItem *> TemplateListColumn::items() const
{
    std::vector<TemplateListItem *> shown;
    for (const QPointer<TemplateListItem> &item : m_items) {
        if (item)
            shown.push_back(item);
    }
    return shown;
}

void TemplateListColumn::sync()
{
    if (!m_planning)
        return;
    std::vector<TrainingSessionTemplate> shown = filterTemplates(m_planning->templates(), m_query);
    if (shown.empty()) {
        // Cleared because showEmptyState() removes the cards: were the old list kept, the same
        // templates coming back would count as unchanged below and no cards would be made.
        m_listed.clear();
        showEmptyState();
        return;
    }
    if (m_empty) {
        // deleteLater() leaves the widget alive until the event loop runs again, so it is hidden
        // first.
        m_list->removeWidget(m_empty);
        m_empty->hide();
        m_empty->deleteLater();
        m_empty = nullptr;
        m_emptyForSearch.reset();
    }
    // Compares ids in order: [a, b] against [b, a] counts as different and leads to a rebuild,
    // while a new title under the same ids does not.
    const bool sameTemplates =
        shown.size() == m_listed.size()
        && std::equal(shown.begin(), shown.end(), m_listed.begin(), [](auto &a, auto &b) {
               return a.id == b.id;
           });
    m_listed = std::move(shown);
    if (sameTemplates) {
        // The items keep their state (open tag field, expanded preview) unless the template
        // changed.
        const std::vector<TemplateListItem *> made = items();
        // Card i shows m_listed[i]. With 20 templates and 8 cards made, the loop covers the first
        // 8; the others will be made from the new list anyway. The JSON comparison spares
        // unchanged cards a rebuilt preview.
        for (std::size_t i = 0; i < made.size() && i < m_listed.size(); ++i) {
            if (made[i]->shownTemplate().toJson() != m_listed[i].toJson())
                made[i]->setTemplate(m_listed[i]);
        }
    } else {
        // Removing must come first, since makeMoreItems() goes on from the size of m_items.
        removeItems();
        makeMoreItems();
    }
    readTags();
}

// Destruction waits for the event loop, so a card whose own code led here is not deleted while
// that code runs. Clearing m_items at once keeps items() from returning cards on their way out.
void TemplateListColumn::removeItems()
{
    for (TemplateListItem *item : items()) {
        m_list->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
}

void TemplateListColumn::makeMoreItems()
{
    const QPointer<TemplateListColumn> self(this);
    // With 20 templates, successive calls make cards 0 to 7, 8 to 15 and 16 to 19; a further call
    // makes none.
    const std::size_t from = m_items.size();
    const std::size_t to = std::min(m_listed.size(), from + batchSize);
    for (std::size_t i = from; i < to; ++i) {
        const TrainingSessionTemplate &next = m_listed[i];
        const QString id = next.id;
        // The actions find the item's current template: the list may have changed since.
        const auto current = [self, id]() -> std::pair<QWidget *, const TrainingSessionTemplate *> {
            if (!self)
                return {nullptr, nullptr};
            for (TemplateListItem *candidate : self->items()) {
                if (candidate->shownTemplate().id == id)
                    return {candidate, &candidate->shownTemplate()};
            }
            return {nullptr, nullptr};
        };
        TemplateListItemOptions options{.database = m_options.database,
                                        .planning = m_planning,
                                        .onActions =
                                            [self, current](QWidget *anchor) {
                                                const auto [item, shown] = current();
                                                // A non-null `shown` also proves that `self` is
                                                // alive, so the options can be read without another
                                                // check.
                                                if (shown && self->m_options.onTemplateMenu)
                                                    self->m_options.onTemplateMenu(anchor, *shown);
                                            },
                                        .readsOwnTags = false};
        // A set onEdit switches the card to its narrow strip, so Delete is bound along with it.
        // Pressing Delete does nothing when the column was given no onDelete.
        if (m_options.onEdit) {
            options.onEdit = [self, current] {
                const auto [item, shown] = current();
                if (shown)
                    self->m_options.onEdit(item, *shown);
            };
            options.onDelete = [self, current] {
                const auto [item, shown] = current();
                if (shown && self->m_options.onDelete)
                    self->m_options.onDelete(item, *shown);
            };
        }
        auto *item = new TemplateListItem(next, std::move(options));
        // Serves cards made by scrolling after the tags arrived; cards made earlier get theirs
        // from readTagsOf().
        if (m_tags) {
            const auto found = m_tags->find(id);
            if (found != m_tags->end())
                item->setTags(found->second);
        }
        m_list->insertWidget(m_list->count() - 1, item);
        m_items.emplace_back(item);
    }
}

void TemplateListColumn::makeItemsWhileNearTheEnd()
{
    if (m_items.size() >= m_listed.size())
        return;
    // Half a view ahead of the end: enough to scroll on without a gap, little made unseen.
    const QScrollBar *bar = verticalScrollBar();
    // In a view 600 high with a maximum of 1000, cards are made from value 700 on (1000 - 700 =
    // 300). A bar without range gives 0 and passes as well.
    if (bar->maximum() - bar->value() <= viewport()->height() / 2)
        makeMoreItems();
}

void TemplateListColumn::readTags()
{
    std::vector<std::pair<QString, std::size_t>> key = tagKeyOf(m_listed);
    // Also while the read of these very templates is still under way: a second refill of the
    // same list must not start a second query.
    if (m_tagGeneration > 0 && key == m_tagsReadFor)
        return;
    m_tagsReadFor = std::move(key);
    if (!m_options.database)
        return;
    std::vector<QString> ids;
    ids.reserve(m_listed.size());
    for (const TrainingSessionTemplate &shown : m_listed)
        ids.push_back(shown.id);
    ++m_tagReads;
    // The new generation number makes a read still under way stale: its result is dropped on
    // arrival.
    runtime::fireAndForget(readTagsOf(std::move(ids), ++m_tagGeneration),
                           QStringLiteral("template list tags"));
}

// The ids are taken by value because the coroutine outlives the caller's statement. The column may
// be gone after the co_await, so the code there goes through `self`; the shared_ptr copy keeps the
// database alive during the read.
QCoro::Task<void> TemplateListColumn::readTagsOf(std::vector<QString> ids, quint64 generation)
{
    const QPointer<TemplateListColumn> self(this);
    const std::shared_ptr<database::TavroloDatabase> database = m_options.database;
    TemplateTagsById read;
    // Tags are an extra: the cards show without them when they cannot be read.
    try {
        auto reading = getTemplateTagsWithColors(database, std::move(ids));
        read = co_await std::move(reading);
    } catch (...) {
        const auto description = runtime::describeError(std::current_exception());
        logging::getLogger().warning(u"Failed to load template tags: " + description.message);
        read.clear();
    }
    if (!self || generation != self->m_tagGeneration)
        co_return;
    self->m_tags = std::move(read);
    for (TemplateListItem *item : self->items()) {
        const auto found = self->m_tags->find(item->shownTemplate().id);
        // A template missing from the result gets an empty list, which takes away tags shown from
        // an earlier read. After a failed read this holds for the whole list.
        item->setTags(found != self->m_tags->end() ? found->second
                                                   : std::vector<TemplateTagWithAbstractTag>{});
    }
    emit self->tagsLoaded();
}

void TemplateListColumn::showEmptyState()
{
    removeItems();
    const bool searching = !m_query.isEmpty();
    // An unset m_emptyForSearch equals neither value. A switch between searching and not searching
    // builds a new widget, since the text and the button depend on it.
    if (m_empty && m_emptyForSearch == searching)
        return;
    if (m_empty) {
        m_list->removeWidget(m_empty);
        m_empty->hide();
        m_empty->deleteLater();
    }
    const SidebarEmptyText text = sidebarEmptyText(m_query);
    kit::EmptyStateOptions options{.compact = true, .title = text.title, .message = text.message};
    if (text.offersCreate) {
        auto *bike = new kit::TavroloIconSvg(kit::TavroloSvgVariant::Bike);
        bike->setFixedSize(48, 48);
        options.iconView = bike;
        // Copied so that the button's callback does not reach into the column.
        const std::function<void()> onCreate = m_options.onCreate;
        auto *create =
            new kit::TavroloOutlinedButton(QStringLiteral("Create template"), [onCreate] {
                if (onCreate)
                    onCreate();
            });
        create->setObjectName(QStringLiteral("planning-empty-create-template"));
        options.action = create;
    } else {
        options.icon = noMatchIcon;
    }
    m_empty = kit::makeTavroloEmptyState(std::move(options));
    m_empty->setObjectName(QStringLiteral("planning-empty-state"));
    m_emptyForSearch = searching;
    m_list->insertWidget(0, m_empty);
}

} // namespace tavrolo::planning
