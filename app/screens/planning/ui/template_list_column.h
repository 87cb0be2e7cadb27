#pragma once

#include "data/database/database_fwd.h"
#include "features/planning/data/template_tag_functions.h"
#include "features/planning/training_session_template.h"

#include <QPointer>
#include <QScrollArea>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::planning {

class PlanningState;
class TemplateListItem;

struct TemplateListColumnOptions
{
    std::shared_ptr<database::TavroloDatabase> database{};
    /// The empty state's "Create template".
    std::function<void()> onCreate{};
    /// The template's menu, opened at `anchor` (the item's Actions button).
    std::function<void(QWidget *anchor, const TrainingSessionTemplate &)> onTemplateMenu{};
    /// The narrow form's Edit and Delete, given the item; without them the items carry the drag
    /// handle and the tag field.
    std::function<void(QWidget *item, const TrainingSessionTemplate &)> onEdit{};
    std::function<void(QWidget *item, const TrainingSessionTemplate &)> onDelete{};
    int spacing = 8;
};

/// The scrolling list of the planning state's templates that match the query, or its empty
/// state. Items are made as the list scrolls towards them, a batch at a time; the tags of every
/// listed template are read in one query and handed to the items.
class TemplateListColumn final : public QScrollArea
{
    Q_OBJECT

public:
    /// Items made at first and at each scroll near the end.
    static constexpr int batchSize = 8;

    TemplateListColumn(PlanningState &planning,
                       TemplateListColumnOptions options,
                       QWidget *parent = nullptr);

    /// The query in lower case; empty lists every template.
    void setQuery(const QString &query);

    [[nodiscard]] const QString &query() const { return m_query; }

    /// The made items, top to bottom; empty while the empty state shows.
    [[nodiscard]] std::vector<TemplateListItem *> items() const;

    /// The templates the list holds, made into items or not yet.
    [[nodiscard]] int listedCount() const { return static_cast<int>(m_listed.size()); }

    /// Tag reads started so far: one per change of the listed templates or their tags.
    [[nodiscard]] int tagReads() const { return m_tagReads; }

signals:
    /// The tags of the listed templates arrived and were handed to the items.
    void tagsLoaded();

private:
    void sync();
    void showEmptyState();
    void removeItems();
    void makeMoreItems();
    void makeItemsWhileNearTheEnd();
    void readTags();
    QCoro::Task<void> readTagsOf(std::vector<QString> ids, quint64 generation);

    QPointer<PlanningState> m_planning;
    TemplateListColumnOptions m_options;
    QString m_query;
    QVBoxLayout *m_list = nullptr;
    std::vector<TrainingSessionTemplate> m_listed;
    std::vector<QPointer<TemplateListItem>> m_items;
    QPointer<QWidget> m_empty;
    std::optional<bool> m_emptyForSearch; ///< whether the shown empty state is the search's
    std::optional<TemplateTagsById> m_tags;
    /// What the last tag read was for: ids with their tag counts.
    std::vector<std::pair<QString, std::size_t>> m_tagsReadFor;
    quint64 m_tagGeneration = 0;
    int m_tagReads = 0;
};

} // namespace tavrolo::planning
