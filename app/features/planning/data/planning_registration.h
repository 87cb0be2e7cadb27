#pragma once

#include <QString>

#include <memory>

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::planning {

/// Registers one template repository over the database and the settings folder (decoding on
/// the registered worker pool, when there is one), looked up lazily under
/// AbstractTrainingSessionTemplateRepository and, the same instance, under the tag "cloud".
void registerTemplateRepository(runtime::ServiceRegistry &registry,
                                std::shared_ptr<database::TavroloDatabase> database,
                                const QString &settingsFolderPath);

} // namespace tavrolo::planning
