#pragma once

#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_registration.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/tag_services.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/registry_database_test.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::agent_tools::testing {

/// A temporary database in the registry with the tag services as the application registers
/// them; the tools read their stores from the registry.
class TagServicesTest : public tavrolo::testing::RegistryDatabaseTest
{
protected:
    TagServicesTest() { tags::registerTagServices(registry, database); }

    /// The planning services too, as the application registers them.
    void registerPlanning()
    {
        planning::registerPlanningServices(registry, database, folder.path());
    }

    [[nodiscard]] std::shared_ptr<tags::AbstractTagRepository> tagRepository()
    {
        return registry.find<tags::AbstractTagRepository>();
    }

    /// The catalogue tag "t1" of type "tempo", entered by hand.
    void storeTempoTag()
    {
        tavrolo::testing::awaitTask(
            tagRepository()->insertAbstractTag({.id = QStringLiteral("t1"),
                                                .tagTypeCode = QStringLiteral("tempo"),
                                                .customName = std::nullopt,
                                                .integration = QStringLiteral("manual"),
                                                .color = QStringLiteral("#808080")}));
    }
};

} // namespace tavrolo::agent_tools::testing
