#pragma once

// For tests that link the storage module.

#include "data/storage/cloud_drive.h"

#include <optional>
#include <utility>

namespace tavrolo::testing {

/// A signed-in cloud drive whose documents folder is a folder of the test; without a folder, a
/// drive that is not available.
class FolderCloudDrive final : public storage::CloudDrive
{
public:
    explicit FolderCloudDrive(std::optional<QString> documents)
        : m_documents(std::move(documents))
    {}

    QCoro::Task<std::optional<QString>> getICloudDocumentsPath() override
    {
        // A copy: QCoro's co_return moves from what it is given.
        std::optional<QString> documents = m_documents;
        co_return documents;
    }

    QCoro::Task<bool> isICloudAvailable() override { co_return m_documents.has_value(); }

private:
    std::optional<QString> m_documents;
};

} // namespace tavrolo::testing
