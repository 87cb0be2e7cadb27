#pragma once

#include "data/database/database_fwd.h"
#include "features/planning/training_session_template.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;
class QHBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::planning {

class PlanningState;
class TemplateListColumn;
class TemplateListItem;

struct TemplateSidebarOptions
{
    std::function<void()> onCreate{};
    std::function<void()> onRefresh{};
    std::function<void()> onSettings{};
    std::function<void()> onCollapse{};
    /// The template's menu, opened at `anchor` (the item's Actions button).
    std::function<void(QWidget *anchor, const TrainingSessionTemplate &)> onTemplateMenu{};
    /// The application folder the FIT files go below; empty while it is not known.
    std::function<QString()> applicationFolder{};
    std::shared_ptr<database::TavroloDatabase> database{};
};

/// The planning page's template column: the "Templates" header with its buttons, the search
/// field, the FIT export folder while that export is on, and the filtered template list or its
/// empty state. Follows the planning state.
class TemplateSidebar final : public QWidget
{
    Q_OBJECT

public:
    TemplateSidebar(PlanningState &planning,
                    TemplateSidebarOptions options,
                    QWidget *parent = nullptr);

    /// The search text in lower case.
    [[nodiscard]] const QString &searchQuery() const { return m_query; }

    void setSearchText(const QString &text);

    /// The list's made items, top to bottom; empty while the empty state shows.
    [[nodiscard]] std::vector<TemplateListItem *> items() const;

    [[nodiscard]] TemplateListColumn &list() const { return *m_list; }

private:
    QWidget *buildHeader();
    void sync();
    void syncRefreshButton();
    void syncExportPath();

    QPointer<PlanningState> m_planning;
    TemplateSidebarOptions m_options;
    QString m_query;
    QHBoxLayout *m_headerRow = nullptr;
    QWidget *m_refresh = nullptr;
    std::optional<bool> m_refreshEnabled;
    kit::TavroloDenseTextField *m_search = nullptr;
    QVBoxLayout *m_exportSlot = nullptr;
    std::optional<QString> m_exportShown; ///< the shown folder; empty while loading
    TemplateListColumn *m_list = nullptr;
};

/// Asks before deleting the template and reports the outcome.
QCoro::Task<void> confirmTemplateDeletion(QWidget *context,
                                          QPointer<PlanningState> planning,
                                          TrainingSessionTemplate doomed);

} // namespace tavrolo::planning
