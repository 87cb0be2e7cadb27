#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query/tavrolo_querable_metric.h"
#include "features/training/session_routes/tag_model.h"
#include "runtime/service_registry.h"
#include "tavrolo_ui_library/kit/menu/tavrolo_menu_item.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QWidget;

namespace tavrolo::query_widgets {

/// The dialogs the row menu opens; installed by the subsystems that own them. An entry whose
/// dialog is not installed is not offered.
struct DataTableRowMenuViews
{
    /// The assign-tag dialog for a date and session; onSave runs after a save.
    std::function<void(
        QWidget *context, common::DateTime date, QString sessionId, std::function<void()> onSave)>
        assignTagDialog{};
    /// The similar-sessions tagging flow for the session's tags.
    std::function<QCoro::Task<void>(
        QWidget *context, std::vector<session_routes::TagModel> tags, QString sessionId)>
        similarSessions{};
};

/// Replaces the installed dialogs; empty functions uninstall them.
void installDataTableRowMenuViews(DataTableRowMenuViews views);

/// How the menu reaches the world; the defaults open pages, show snackbars and read the window.
struct DataTableRowMenuHooks
{
    std::function<void(QWidget *context, const QString &message)> showError{};
    std::function<void(const QString &sessionId)> openSessionDetails{};
    std::function<QCoro::Task<std::vector<kit::TavroloMenuItem>>(common::DateTime date,
                                                                 QWidget *context)>
        dateEntries{};
    /// None: the context's window decides.
    std::optional<bool> narrow{};
};

/// The entries of a table row's menu: details (or the default entries of a dated non-training
/// row), then for a training session with an id the similar sessions, tagging and untagging
/// entries (those of the tag service only when it is registered) and "Remove session" when
/// onDelete is given. onRowChanged runs after a tag of the row was added or removed.
QCoro::Task<std::vector<kit::TavroloMenuItem>>
getDataTableMenuItems(QWidget *context,
                      metric_query::Row row,
                      metric_query::DomainType domainType,
                      std::function<void(const metric_query::Row &)> onRowChanged,
                      std::function<void(const metric_query::Row &)> onDelete = {},
                      DataTableRowMenuHooks hooks = {},
                      runtime::ServiceRegistry &registry = runtime::ServiceRegistry::instance());

} // namespace tavrolo::query_widgets
