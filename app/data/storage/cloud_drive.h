#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::storage {

/// The platform's cloud drive: the application's documents folder in it and whether it can be
/// used.
class CloudDrive
{
public:
    virtual ~CloudDrive() = default;

    /// The absolute path of the application's documents folder in the drive, or nothing.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> getICloudDocumentsPath() = 0;
    [[nodiscard]] virtual QCoro::Task<bool> isICloudAvailable() = 0;
};

/// This platform has no cloud drive: no folder, never available, without asking anything.
class NullCloudDrive final : public CloudDrive
{
public:
    [[nodiscard]] QCoro::Task<std::optional<QString>> getICloudDocumentsPath() override;
    [[nodiscard]] QCoro::Task<bool> isICloudAvailable() override;
};

/// The application's settings folder in the drive (created when missing), or an empty text
/// when the drive is unavailable, has no folder, or the folder cannot be created.
[[nodiscard]] QCoro::Task<QString>
getTavroloICloudSettingsDirectory(std::shared_ptr<CloudDrive> drive);

} // namespace tavrolo::storage
