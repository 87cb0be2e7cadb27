#pragma once

#include "data/database/tavrolo_database.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <memory>

namespace tavrolo::testing {

/// The relational database of a temporary application folder, with every log event captured,
/// for the life of a test: where the stores of a store test keep their rows and legacy files.
struct TempDatabaseHome
{
    TempAppFolder folder;
    LogCapture log;
    std::shared_ptr<database::TavroloDatabase> database =
        std::make_shared<database::TavroloDatabase>();
};

} // namespace tavrolo::testing
