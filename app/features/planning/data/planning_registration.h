#pragma once

#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"

#include <QString>

#include <memory>

namespace tavrolo::planning {

/// Registers, lazily and in this order: one template repository over the database and the
/// settings folder (decoding on the registered worker pool, when there is one) under
/// AbstractTrainingSessionTemplateRepository and, the same instance, under the tag "cloud";
/// the template list sync and its save, update and delete; one planned-session repository
/// under AbstractPlannedTrainingSessionRepository; the planned-session save, list sync,
/// update and delete, each with that repository as its local and its cloud store; the session
/// link repository under AbstractSessionLinkRepository and the SessionLinkingService.
void registerPlanningServices(runtime::ServiceRegistry &registry,
                              std::shared_ptr<database::TavroloDatabase> database,
                              const QString &settingsFolderPath);

} // namespace tavrolo::planning
