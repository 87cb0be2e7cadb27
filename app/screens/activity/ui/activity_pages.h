#pragma once

#include "runtime/runtime_fwd.h"

#include <QDate>

class QWidget;

namespace tavrolo::activity_ui {

/// The details page of a day's records, read through the registered activity services.
[[nodiscard]] QWidget *activityDetailsForDay(QDate day, runtime::ServiceRegistry &registry);

/// Installs the ways to a day's activity: the date menu's "Open <provider> activity" entries
/// and the command palette's activity hits (the command entry point "activityDetails").
void registerActivityPages(runtime::ServiceRegistry &registry);

} // namespace tavrolo::activity_ui
