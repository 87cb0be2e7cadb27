#pragma once

#include "core/metric_query/metric_value.h"
#include "tavrolo_ui_library/kit/menu/tavrolo_menu_item.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <vector>

class QWidget;

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::explorer {

class SessionExplorerState;

/// The row menu of the explorer's session table: details, workbench, clipping, tags, the
/// batch adds of its type and tags, and deletion, all through the explorer controller so that
/// the list and the workbench follow. Empty for a row without a session id.
QCoro::Task<std::vector<kit::TavroloMenuItem>>
buildWorkbenchSessionMenuItems(QWidget *context,
                               metric_query::Row row,
                               QPointer<SessionExplorerState> controller,
                               runtime::ServiceRegistry &registry);

/// "Add all " + the type with a capital first letter + " for time range"; none without a type.
[[nodiscard]] std::optional<QString> addAllOfTypeLabel(const metric_query::Row &row);

} // namespace tavrolo::explorer
