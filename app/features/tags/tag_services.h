#pragma once

#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"

#include <memory>

namespace tavrolo::tags {

/// Registers the tag repository over the database, the tag use cases (each made on its first
/// lookup) and the tag reads other modules look up: the metric query's row tags, the
/// calendars' date tags, the session page's tag service and stream and the search's lookup
/// of tagged sessions.
void registerTagServices(runtime::ServiceRegistry &registry,
                         std::shared_ptr<database::TavroloDatabase> database);

/// Registers the stored tag names as the value suggestions of the filters on tags; expects the
/// tag repository of registerTagServices.
void registerTagNameSuggestions(runtime::ServiceRegistry &registry);

} // namespace tavrolo::tags
