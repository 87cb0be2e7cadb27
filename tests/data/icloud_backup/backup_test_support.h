#pragma once

#include "support/file_io.h"
#include "support/folder_cloud_drive.h"
#include "support/log_capture.h"

namespace tavrolo::icloud_backup::testing {

using tavrolo::testing::FolderCloudDrive;

} // namespace tavrolo::icloud_backup::testing
