#pragma once

#include "core/metric_query/metric_value.h"
#include "runtime/runtime_fwd.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::explorer {

class SessionExplorerState;

/// Awaited after a deletion or a tag change.
using SessionMenuCallback = std::function<QCoro::Task<void>()>;

/// The explorer table's form of the menu: its controller carries the details, the workbench,
/// the tag edits and the deletion, so that list and workbench follow; "Clip session" and the
/// batch adds act, and there are no route entries.
struct ExplorerSessionMenu
{
    QPointer<SessionExplorerState> controller;
};

struct TrainingSessionMenuOptions
{
    SessionMenuCallback onSessionDeleted{};
    SessionMenuCallback onTagsUpdated{};
    std::optional<ExplorerSessionMenu> explorer{};
};

/// The menu of one training session shown as a row of query data: details, its track as a
/// route, similar sessions, tags, the workbench and deletion. Empty for a row without a
/// session id. Every action checks that `context` is still there before it shows anything.
QCoro::Task<std::vector<kit::TavroloMenuItem>>
buildTrainingSessionContextMenuItems(QWidget *context,
                                     metric_query::Row row,
                                     TrainingSessionMenuOptions options,
                                     runtime::ServiceRegistry &registry);

/// The explorer's "Open details" of a stored session: read by its id and opened by the
/// controller, unless the controller or the screen that asked is gone by then.
QCoro::Task<void> openExplorerSessionDetails(QPointer<SessionExplorerState> controller,
                                             QPointer<QWidget> context,
                                             QString sessionId,
                                             runtime::ServiceRegistry &registry);

/// Installs the plain menu as the data-point menu of the query graphs, over the registry.
void installGraphTrainingSessionMenu(runtime::ServiceRegistry &registry);

} // namespace tavrolo::explorer
