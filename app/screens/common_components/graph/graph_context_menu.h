#pragma once

#include "core/widget_spec/graph_enums.h"
#include "runtime/runtime_fwd.h"
#include "ui_kit/chart_core/chart_context_menu_data.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QWidget;

namespace tavrolo::graph {

/// The entries of a training session's menu for the data row that names it; read from the
/// stores, so they come when those reads end.
using TrainingSessionMenuItems = std::function<QCoro::Task<std::vector<kit::TavroloMenuItem>>(
    QWidget *context, widget_spec::Json row)>;

/// The owners' entries of a training session's menu, each under its owner's key in the order
/// first installed: a service of the registry that the graph's menu reads.
struct TrainingSessionMenuOwners
{
    std::vector<std::pair<QString, TrainingSessionMenuItems>> owners;
};

/// Installs the entries one owner adds to the registry's training session menu, under the
/// owner's key; an empty function removes them. One owner's install leaves the others'. Without
/// any, a session click opens none.
void installTrainingSessionMenuItems(runtime::ServiceRegistry &registry,
                                     const QString &owner,
                                     TrainingSessionMenuItems items);

/// Removes one owner's entries.
void removeTrainingSessionMenuItems(runtime::ServiceRegistry &registry, const QString &owner);

/// The chart's menu at a clicked x: the session's entries for a row that names a training
/// session, the day's entries for a date, else none (so no menu opens); both as the registry
/// has them installed.
QCoro::Task<std::vector<kit::TavroloMenuItem>>
graphContextMenuItems(chart_core::GraphContextMenuData data,
                      widget_spec::XAxisType xAxisType,
                      QWidget *context,
                      runtime::ServiceRegistry &registry);

} // namespace tavrolo::graph
