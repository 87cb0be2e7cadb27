#pragma once

#include "data/database/database_fwd.h"
#include "features/planning/data/template_tag_functions.h"
#include "features/planning/training_session_template.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QHBoxLayout;
class QVBoxLayout;

namespace tavrolo::planning {

class PlanningState;

struct TemplateListItemOptions
{
    std::shared_ptr<database::TavroloDatabase> database{};
    QPointer<PlanningState> planning{};
    /// Given the Actions button, where the template menu opens.
    std::function<void(QWidget *anchor)> onActions{};
    /// The narrow page's form: "Edit" and "Delete" buttons in place of the drag handle and the
    /// tag field, shown when `onEdit` is given.
    std::function<void()> onEdit{};
    std::function<void()> onDelete{};
    /// False: the list reads the tags of all its items at once and hands them in (setTags).
    bool readsOwnTags = true;
};

/// One template of the sidebar: its preview card above a strip with the drag handle, the
/// "Garmin" badge, the tag field and the Actions button (or, in the narrow form, the badge and
/// the Edit, Delete and Actions buttons).
class TemplateListItem final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int dragPixmapWidth = 280;

    TemplateListItem(TrainingSessionTemplate shown,
                     TemplateListItemOptions options,
                     QWidget *parent = nullptr);

    [[nodiscard]] const TrainingSessionTemplate &shownTemplate() const { return m_template; }

    [[nodiscard]] const std::vector<TemplateTagWithAbstractTag> &tags() const { return m_tags; }

    /// Takes the newer form of the template; the tags are read again when they may differ.
    void setTemplate(TrainingSessionTemplate next);

    /// The tags read for it by its list.
    void setTags(std::vector<TemplateTagWithAbstractTag> tags);

    /// Links a tag of that name unless the template has one named so, ignoring case, then
    /// stores the template with it and reads the tags again. Names given in quick succession
    /// are applied one after the other, each to the template as stored then, so none is lost;
    /// the call that started the run returns once every queued name is applied.
    QCoro::Task<void> addTag(QString name);

    /// The payload of a drag of this template onto the calendar.
    [[nodiscard]] QMimeData *dragData() const;

    /// The picture under the pointer while the template is dragged.
    [[nodiscard]] QPixmap dragPixmap();

    /// Drags the template from `grabbedAt` (in the item), fading the item meanwhile.
    void startDrag(QPoint grabbedAt);

signals:
    void tagsLoaded();

private:
    void loadTags();
    QCoro::Task<void> readTags(QString templateId, quint64 generation);
    void rebuildPreview();
    void syncBadge();
    QWidget *buildActionBar();
    QWidget *buildActionsButton(QWidget *bar);
    void buildNarrowActions(QHBoxLayout *row, QWidget *bar);

    TrainingSessionTemplate m_template;
    TemplateListItemOptions m_options;
    std::vector<TemplateTagWithAbstractTag> m_tags;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_preview;
    QWidget *m_actionBar = nullptr;
    QWidget *m_badge = nullptr;
    quint64 m_tagGeneration = 0;
    bool m_tagFieldOpen = false;
    std::deque<QString> m_pendingTags;
    bool m_addingTags = false;
};

} // namespace tavrolo::planning
