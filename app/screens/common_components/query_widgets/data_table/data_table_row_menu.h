#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query/tavrolo_querable_metric.h"
#include "features/training/session_routes/tag_model.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QWidget;

namespace tavrolo::query_widgets {

/// The assign-tag dialog for a date and session; onSave runs after a save.
using AssignTagDialogView = std::function<void(
    QWidget *context, common::DateTime date, QString sessionId, std::function<void()> onSave)>;
/// The similar-sessions tagging flow for the session's tags.
using SimilarSessionsFlow = std::function<QCoro::Task<void>(
    QWidget *context, std::vector<session_routes::TagModel> tags, QString sessionId)>;

/// The row menu's entries that other subsystems own, one slot per owner: a service of the
/// registry that the menu reads. The menu lists only installed entries.
struct DataTableRowMenuEntries
{
    /// "Open tag dialog..." (narrow: "Tag session").
    AssignTagDialogView assignTagDialog{};
    /// "Find similar sessions".
    SimilarSessionsFlow similarSessions{};
};

/// Installs one owner's entry in the registry's entries, leaving the others'; an empty function
/// removes it.
void installAssignTagDialogEntry(runtime::ServiceRegistry &registry, AssignTagDialogView dialog);
void installSimilarSessionsEntry(runtime::ServiceRegistry &registry, SimilarSessionsFlow flow);

/// How the menu reaches the world; the defaults open pages, show snackbars and read the window.
struct DataTableRowMenuHooks
{
    std::function<void(QWidget *context, const QString &message)> showError{};
    /// None: the session page's opener, and "Show details" only while that page is installed.
    std::function<void(const QString &sessionId)> openSessionDetails{};
    std::function<QCoro::Task<std::vector<kit::TavroloMenuItem>>(common::DateTime date,
                                                                 QWidget *context)>
        dateEntries{};
    /// None: the context's window decides.
    std::optional<bool> narrow{};
};

/// The entries of a table row's menu: "Show details" of a training session with an id (or the
/// default entries of a dated non-training row), then for such a session the similar sessions,
/// tagging and untagging entries (those of the tag service only when it is registered, the
/// others only when installed) and "Remove session" when onDelete is given. No entry without
/// an action: a row with nothing to do gets an empty list. onRowChanged runs after a tag of the
/// row was added or removed.
QCoro::Task<std::vector<kit::TavroloMenuItem>>
getDataTableMenuItems(QWidget *context,
                      metric_query::Row row,
                      metric_query::DomainType domainType,
                      std::function<void(const metric_query::Row &)> onRowChanged,
                      std::function<void(const metric_query::Row &)> onDelete,
                      DataTableRowMenuHooks hooks,
                      runtime::ServiceRegistry &registry);

} // namespace tavrolo::query_widgets
