/*
 * Passes on the app directory from the config module, asked anew each call.
 */
#include "features/planning/state/fit_export_folder.h"

#include "config/app_directory.h"

namespace tavrolo::planning {

QString fitExportApplicationFolder()
{
    return config::tavroloAppDirectory();
}

} // namespace tavrolo::planning
