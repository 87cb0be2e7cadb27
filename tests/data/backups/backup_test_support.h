#pragma once

#include "support/file_io.h"
#include "support/folder_cloud_drive.h"
#include "support/log_capture.h"

namespace tavrolo::backups::testing {

using tavrolo::testing::FolderCloudDrive;

} // namespace tavrolo::backups::testing
