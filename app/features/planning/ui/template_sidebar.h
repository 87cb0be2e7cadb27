#pragma once

#include "features/planning/training_session_template.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;
class QHBoxLayout;

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::planning {

class PlanningState;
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

    /// The list's items, top to bottom; empty while the empty state shows.
    [[nodiscard]] std::vector<TemplateListItem *> items() const;

private:
    QWidget *buildHeader();
    void sync();
    void syncRefreshButton();
    void syncExportPath();
    void syncList();
    void showEmptyState();

    QPointer<PlanningState> m_planning;
    TemplateSidebarOptions m_options;
    QString m_query;
    QHBoxLayout *m_headerRow = nullptr;
    QWidget *m_refresh = nullptr;
    std::optional<bool> m_refreshEnabled;
    kit::TavroloDenseTextField *m_search = nullptr;
    QVBoxLayout *m_exportSlot = nullptr;
    std::optional<QString> m_exportShown; ///< the shown folder; empty while loading
    QVBoxLayout *m_list = nullptr;
    std::vector<QPointer<TemplateListItem>> m_items;
    QPointer<QWidget> m_empty;
    std::optional<bool> m_emptyForSearch; ///< whether the shown empty state is the search's
};

/// Asks before deleting the template and reports the outcome.
QCoro::Task<void> confirmTemplateDeletion(QWidget *context,
                                          QPointer<PlanningState> planning,
                                          TrainingSessionTemplate doomed);

} // namespace tavrolo::planning
