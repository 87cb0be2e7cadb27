#pragma once

#include "features/agent/local_model_catalogue.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace tavrolo::http {
class HttpCancelToken;
}

namespace tavrolo::agent {

struct ModelDownloadProgress
{
    qint64 receivedBytes = 0;
    qint64 totalBytes = 0;
};

/// The user cancelled a download.
class ModelDownloadCancelled final : public std::runtime_error
{
public:
    ModelDownloadCancelled();
    [[nodiscard]] QString toString() const;
};

/// A file failed its check, or a download passed its size cap.
class ModelDownloadCorrupted final : public std::runtime_error
{
public:
    explicit ModelDownloadCorrupted(QString message);

    [[nodiscard]] const QString &message() const { return m_message; }

    [[nodiscard]] QString toString() const;

private:
    QString m_message;
};

namespace internal {
struct ModelStoreParts;
}

/// Downloads the catalogue's model files into the models folder, checks them, says whether one
/// is present and deletes it. Keeps nothing but its HTTP client: presence is always read from
/// the disk, and every check reads the whole file again.
class LocalModelStore final
{
public:
    using ProgressFn = std::function<void(ModelDownloadProgress)>;

    /// An empty folder: the user's application-support folder. The files go to its "models".
    explicit LocalModelStore(std::shared_ptr<runtime::WorkerPool> pool,
                             QString applicationSupportDir = {});
    ~LocalModelStore();
    LocalModelStore(const LocalModelStore &) = delete;
    LocalModelStore &operator=(const LocalModelStore &) = delete;

    /// Created, with its parents, when missing.
    [[nodiscard]] QString modelsDir() const;
    [[nodiscard]] QString modelPath(const BundledModel &model) const;

    /// Whether the file is present and intact.
    [[nodiscard]] QCoro::Task<bool> isDownloaded(BundledModel model) const;

    /// The file's path once it is present and intact. Throws ModelDownloadCancelled,
    /// ModelDownloadCorrupted or the HTTP client's http::HttpException.
    [[nodiscard]] QCoro::Task<QString> download(BundledModel model,
                                                std::shared_ptr<http::HttpCancelToken> cancelToken,
                                                ProgressFn onProgress = {}) const;

    /// Removes the file and its ".part" file, each when present.
    void deleteModel(const BundledModel &model) const;

private:
    std::shared_ptr<internal::ModelStoreParts> m_parts;
};

} // namespace tavrolo::agent
