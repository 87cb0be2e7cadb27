#pragma once

#include "data/storage/cloud_drive.h"
#include "support/file_io.h"
#include "support/log_capture.h"

#include <optional>

namespace tavrolo::icloud_backup::testing {

/// A cloud drive over a folder of the test (or none at all).
class FakeCloudDrive final : public storage::CloudDrive
{
public:
    explicit FakeCloudDrive(std::optional<QString> documents)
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

} // namespace tavrolo::icloud_backup::testing
