#pragma once

#include "runtime/runtime_fwd.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>

namespace tavrolo::filter_editor {

/// The distinct values a variable took, for value suggestions. May throw; callers treat a
/// failure as no suggestions.
using FilterValueLookup = std::function<QCoro::Task<QStringList>(QString variable)>;

/// Asks the value-suggestions provider of the registry, found at each call; no provider
/// gives no values. The registry must outlive every lookup.
[[nodiscard]] FilterValueLookup registryValueLookup(runtime::ServiceRegistry &registry);

/// Runs lookup, turning a failure into an empty list.
QCoro::Task<QStringList> lookUpValuesOrNothing(FilterValueLookup lookup, QString variable);

} // namespace tavrolo::filter_editor
