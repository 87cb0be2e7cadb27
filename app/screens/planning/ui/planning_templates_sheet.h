#pragma once

#include "data/database/database_fwd.h"
#include "features/planning/training_session_template.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::planning {

class PlanningState;
class TemplateListColumn;

struct PlanningTemplatesSheetOptions
{
    std::function<void()> onCreate{};
    std::function<void()> onRefresh{};
    std::function<void(const TrainingSessionTemplate &)> onEdit{};
    /// The template's menu, opened at `anchor` (the item's Actions button).
    std::function<void(QWidget *anchor, const TrainingSessionTemplate &)> onTemplateMenu{};
    std::shared_ptr<database::TavroloDatabase> database{};
};

/// The narrow planning page's template library: New and Refresh, the search field while there
/// are templates, and the matching templates with Edit, Delete and Actions. Follows the
/// planning state.
class PlanningTemplatesSheet final : public QWidget
{
    Q_OBJECT

public:
    PlanningTemplatesSheet(PlanningState &planning,
                           PlanningTemplatesSheetOptions options,
                           QWidget *parent = nullptr);

    [[nodiscard]] TemplateListColumn &list() const { return *m_list; }

    void setSearchText(const QString &text);

    /// Asks before deleting; a deletion refreshes the list and says so, a failed one shows
    /// nothing more (the planning state reports it).
    QCoro::Task<void> confirmDeletion(QWidget *item, TrainingSessionTemplate doomed);

private:
    void sync();

    QPointer<PlanningState> m_planning;
    PlanningTemplatesSheetOptions m_options;
    QWidget *m_toolbar = nullptr;
    QWidget *m_refresh = nullptr;
    std::optional<bool> m_refreshEnabled;
    kit::TavroloDenseTextField *m_search = nullptr;
    TemplateListColumn *m_list = nullptr;
};

/// Opens the sheet "Templates" (its close button, no confirm).
QCoro::Task<void> showPlanningTemplatesSheet(QWidget *context,
                                             QPointer<PlanningState> planning,
                                             PlanningTemplatesSheetOptions options);

} // namespace tavrolo::planning
