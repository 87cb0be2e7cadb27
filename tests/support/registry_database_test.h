#pragma once

#include "data/database/tavrolo_database.h"
#include "runtime/service_registry.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::testing {

/// A temporary application folder with its relational database, put in a registry of the
/// test's own: where the code under test looks its stores up.
class RegistryDatabaseTest : public ::testing::Test
{
protected:
    RegistryDatabaseTest() { registry.put<database::TavroloDatabase>(database); }

    TempAppFolder folder;
    runtime::ServiceRegistry registry;
    std::shared_ptr<database::TavroloDatabase> database =
        std::make_shared<database::TavroloDatabase>();
};

} // namespace tavrolo::testing
