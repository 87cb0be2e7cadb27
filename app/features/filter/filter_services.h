#pragma once

#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"

#include <QString>

#include <memory>

namespace tavrolo::filter {

/// One saved-filter repository, also under the tag "cloud", is the local and the cloud store
/// of the four saved-filter use cases, each made on its first lookup.
void registerSavedFilterServices(runtime::ServiceRegistry &registry,
                                 std::shared_ptr<database::TavroloDatabase> database,
                                 const QString &settingsDirectory);

} // namespace tavrolo::filter
