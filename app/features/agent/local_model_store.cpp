/*
 * Downloads, checks and deletes model files in one folder. A download first verifies a file
 * already there and returns it if intact. Otherwise it streams the body into a ".part" file,
 * checks size and digest on that, and then renames it, so a half-written body does not appear
 * under the final name. The work is done by free coroutines on a shared ModelStoreParts, which
 * lets a running task outlive the store object. No record of downloaded models is kept: the answer
 * comes from the disk.
 */
#include "features/agent/local_model_store.h"

#include "features/agent/model_file_digest.h"
#include "http/http_cancel_token.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/worker_pool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

namespace tavrolo::agent {

namespace internal {

struct ModelStoreParts
{
    std::unique_ptr<http::HttpClient> client;
    // Hashing runs here, so reading a file of gigabytes does not hold up the calling thread.
    std::shared_ptr<runtime::WorkerPool> pool;
    QString modelsDir;
};

} // namespace internal

namespace {

using internal::ModelStoreParts;
using Parts = std::shared_ptr<ModelStoreParts>;

/// How far a file's length may stray from the expected size.
constexpr qint64 kSizeToleranceBytes = 1048576;

// A refused read is kept apart from corruption because the file may be good: for a file under its
// final name, download then throws instead of deleting it.
enum class CheckOutcome {
    intact,
    corrupted,
    /// The system refused to let us read the content.
    contentRefused,
};

struct FileCheck
{
    // Starts as intact, so a plain FileCheck{} is the passing result.
    CheckOutcome outcome = CheckOutcome::intact;
    QString message;
};

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString ensuredModelsDir(const ModelStoreParts &parts)
{
    QDir().mkpath(parts.modelsDir);
    return parts.modelsDir;
}

// Asking for a path also creates the folder, so a caller can open the file for writing straight
// away.
QString modelPathIn(const ModelStoreParts &parts, const BundledModel &model)
{
    return ensuredModelsDir(parts) + QLatin1Char('/') + model.fileName;
}

/// Size within the tolerance, then the streamed digest on the pool. Failures other than a bad
/// file or a refused read are thrown.
QCoro::Task<FileCheck> verifyFile(Parts parts, BundledModel model, QString path)
{
    std::error_code error;
    const auto length = std::filesystem::file_size(fsPath(path), error);
    if (error) {
        const QString reason = QString::fromStdString(error.message());
        // A refusal at this point counts as corrupted, unlike a refused read of the content below,
        // so download removes the file and fetches it again.
        if (error == std::errc::permission_denied) {
            logging::getLogger().warning(
                QStringLiteral("Cannot access model file for verification: ") + path, reason);
            co_return FileCheck{CheckOutcome::corrupted,
                                QStringLiteral("Cannot access model file: ") + reason
                                    + QStringLiteral(". The file may need to be re-downloaded.")};
        }
        throw std::filesystem::filesystem_error(
            "Cannot read the model file's size", fsPath(path), error);
    }
    const auto size = static_cast<qint64>(length);
    // The cheap test comes first and spares hashing a truncated file. For an expected size of
    // 532517120 bytes, lengths from 531468544 to 533565696 pass.
    if (size < model.expectedSizeBytes - kSizeToleranceBytes
        || size > model.expectedSizeBytes + kSizeToleranceBytes)
        co_return FileCheck{CheckOutcome::corrupted,
                            QStringLiteral("Unexpected model size (%1 bytes, expected %2).")
                                .arg(size)
                                .arg(model.expectedSizeBytes)};

    const FileDigest digest = co_await parts->pool->run(&sha256OfFile, path);
    // An empty digest marks a failed read; a refusal becomes a result, other errors are thrown.
    if (digest.hex.isEmpty()) {
        if (digest.accessRefused)
            co_return FileCheck{CheckOutcome::contentRefused, digest.errorText};
        throw std::runtime_error(
            QString(QStringLiteral("Cannot read model file: ") + digest.errorText).toStdString());
    }
    // Lowers the expected side alone, so it relies on sha256OfFile giving lower-case digits.
    if (digest.hex != model.sha256.toLower())
        co_return FileCheck{
            CheckOutcome::corrupted,
            QStringLiteral("Model checksum mismatch. Download may be corrupted, please retry.")};
    co_return FileCheck{};
}

// Hashes the whole file at each call that finds one of plausible size, as no result is remembered.
QCoro::Task<bool> isDownloadedIn(Parts parts, BundledModel model)
{
    const QString path = modelPathIn(*parts, model);
    if (!QFileInfo::exists(path))
        co_return false;
    const FileCheck check = co_await verifyFile(parts, model, path);
    if (check.outcome == CheckOutcome::contentRefused) {
        logging::getLogger().warning(
            QStringLiteral("Model file inaccessible (sandbox restriction): ") + path,
            check.message);
        co_return false;
    }
    co_return check.outcome == CheckOutcome::intact;
}

/// What ended a transfer early: the client's failure or a write to the ".part" file.
struct TransferFailure
{
    // Set when the client failed; when empty, the write failed and writeError says why.
    std::optional<http::HttpError> http;
    QString writeError;
};

/// The body's announced length; -1 when the server sent none.
qint64 announcedLength(const http::HttpResponse &head)
{
    bool ok = false;
    // A missing header becomes an empty text, which toLongLong rejects, so it ends at -1 just like
    // a malformed number.
    const qint64 length =
        head.headers.value("Content-Length").value_or(QByteArray()).trimmed().toLongLong(&ok);
    return ok ? length : -1;
}

/// Streams the body into the open file as it arrives, reporting the bytes received after each
/// piece. The network layer throttles its own progress signal, too coarse for the size cap.
QCoro::Task<std::optional<TransferFailure>>
transferInto(Parts parts,
             http::HttpRequest request,
             std::shared_ptr<QFile> file,
             std::function<void(qint64 received, qint64 total)> onReceived)
{
    http::HttpStreamedResult head = co_await parts->client->sendStreamed(std::move(request));
    if (head.isFailure())
        co_return TransferFailure{*head.errorOrNull(), QString()};
    const qint64 total = announcedLength(head.dataOrNull()->head);
    const std::shared_ptr<http::HttpBodyStream> body = head.dataOrNull()->body;
    qint64 received = 0;
    for (;;) {
        http::HttpBodyPiece piece = co_await http::HttpBodyStream::next(body);
        if (piece.error)
            co_return TransferFailure{std::move(*piece.error), QString()};
        if (piece.ended)
            co_return std::nullopt;
        // Taking fewer bytes than the piece holds, as on a full disk, counts as a failure, since
        // the file would have a gap.
        if (file->write(piece.bytes) != piece.bytes.size())
            co_return TransferFailure{std::nullopt, file->errorString()};
        received += piece.bytes.size();
        // Reported before the next piece is asked for, so the callback can cancel between two
        // pieces.
        onReceived(received, total);
    }
}

// Ends with the final path or a throw: ModelDownloadCancelled for a cancel, ModelDownloadCorrupted
// for a bad or oversized body, HttpException for a client failure and another runtime_error for
// trouble with the files.
QCoro::Task<QString> downloadInto(Parts parts,
                                  BundledModel model,
                                  std::shared_ptr<http::HttpCancelToken> cancelToken,
                                  LocalModelStore::ProgressFn onProgress)
{
    const QString path = modelPathIn(*parts, model);
    if (QFileInfo::exists(path)) {
        const FileCheck check = co_await verifyFile(parts, model, path);
        if (check.outcome == CheckOutcome::intact)
            co_return path;
        if (check.outcome == CheckOutcome::contentRefused)
            throw std::runtime_error(
                QString(QStringLiteral("Cannot read model file: ") + check.message).toStdString());
        // A corrupted file has to go before the download: QFile::rename does not overwrite, so it
        // would block the last step.
        QFile::remove(path);
    }
    const QString partPath = path + QStringLiteral(".part");
    // A leftover of an earlier attempt is dropped, not resumed; each download starts from zero.
    QFile::remove(partPath);

    // Needed even when the caller gave none, as the size cap stops the transfer through it.
    if (!cancelToken)
        cancelToken = std::make_shared<http::HttpCancelToken>();
    // Shared with the callback, so the count can still be read after the transfer.
    const auto received = std::make_shared<qint64>(0);
    http::HttpRequest request;
    request.path = model.downloadUrl;
    request.cancelToken = cancelToken;
    const auto onReceived = [received,
                             cap = model.sizeCapBytes(),
                             expected = model.expectedSizeBytes,
                             token = cancelToken,
                             onProgress](qint64 bytes, qint64 total) {
        *received = bytes;
        // For an expected size of 532517120 bytes the cap is 566071552; exactly that many still
        // pass.
        if (bytes > cap)
            token->cancel();
        // Without a usable announced length the expected size stands in, so a listener can work
        // out a percentage.
        if (onProgress)
            onProgress({bytes, total < 1 ? expected : total});
    };

    auto file = std::make_shared<QFile>(partPath);
    if (!file->open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QString(QStringLiteral("Cannot write the model download: ") + file->errorString())
                .toStdString());
    const std::optional<TransferFailure> failure =
        co_await transferInto(parts, std::move(request), file, onReceived);
    // Closed before the file is removed, hashed or renamed: closing writes out what QFile still
    // buffers, and Windows does not let an open file be moved freely.
    file->close();
    // A cancel that lands with the body's last piece still ends the download: the whole body may
    // have been read before the user's cancel (or the size cap) was seen.
    if (failure || cancelToken->isCancelled()) {
        QFile::remove(partPath);
        // The order picks the error: a failed write first, then a client failure other than a
        // cancel. What remains is a cancel, and the byte count tells whether the size cap or the
        // user caused it.
        if (failure && !failure->http)
            throw std::runtime_error(
                QString(QStringLiteral("Cannot write the model download: ") + failure->writeError)
                    .toStdString());
        if (failure && failure->http->kind != http::HttpErrorKind::Cancelled)
            throw http::HttpException(*failure->http);
        if (*received > model.sizeCapBytes())
            throw ModelDownloadCorrupted(
                QStringLiteral("Download exceeded maximum allowed size. Please retry."));
        throw ModelDownloadCancelled();
    }

    FileCheck check;
    // An error thrown by the check is turned into a result, so the code below removes the ".part"
    // file before it reports anything.
    try {
        check = co_await verifyFile(parts, model, partPath);
    } catch (const std::exception &e) {
        check = {CheckOutcome::contentRefused, QString::fromUtf8(e.what())};
    }
    if (check.outcome != CheckOutcome::intact) {
        QFile::remove(partPath);
        if (check.outcome == CheckOutcome::corrupted)
            throw ModelDownloadCorrupted(check.message);
        throw ModelDownloadCorrupted(QStringLiteral("Integrity check failed: ") + check.message);
    }
    // Fails as well when another file has taken the final name in the meantime.
    if (!QFile::rename(partPath, path)) {
        QFile::remove(partPath);
        throw std::runtime_error("Cannot move the downloaded model into the models folder");
    }
    co_return path;
}

http::HttpClientOptions downloadClientOptions()
{
    http::HttpClientOptions options;
    // The store's own size cap governs; model files are far beyond the client's default limit.
    options.maxResponseBytes = std::numeric_limits<qint64>::max();
    return options;
}

} // namespace

ModelDownloadCancelled::ModelDownloadCancelled()
    : std::runtime_error("ModelDownloadCancelled")
{}

QString ModelDownloadCancelled::toString() const
{
    return QStringLiteral("ModelDownloadCancelled");
}

// The base is initialised before the member, so its text is built while the message has not yet
// been moved away.
ModelDownloadCorrupted::ModelDownloadCorrupted(QString message)
    : std::runtime_error("ModelDownloadCorrupted: " + message.toStdString())
    , m_message(std::move(message))
{}

QString ModelDownloadCorrupted::toString() const
{
    return QStringLiteral("ModelDownloadCorrupted: ") + m_message;
}

LocalModelStore::LocalModelStore(std::shared_ptr<runtime::WorkerPool> pool,
                                 QString applicationSupportDir)
    : m_parts(std::make_shared<ModelStoreParts>())
{
    // An empty argument selects the platform's own folder for application data.
    if (applicationSupportDir.isEmpty())
        applicationSupportDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    m_parts->client = std::make_unique<http::HttpClient>(downloadClientOptions());
    m_parts->pool = pool ? std::move(pool) : std::make_shared<runtime::WorkerPool>();
    m_parts->modelsDir = applicationSupportDir + QStringLiteral("/models");
}

// Does not stop a running download, which holds its own share of the parts.
LocalModelStore::~LocalModelStore() = default;

QString LocalModelStore::modelsDir() const
{
    return ensuredModelsDir(*m_parts);
}

QString LocalModelStore::modelPath(const BundledModel &model) const
{
    return modelPathIn(*m_parts, model);
}

QCoro::Task<bool> LocalModelStore::isDownloaded(BundledModel model) const
{
    // The inner coroutine gets its own copy of the shared pointer, so the task does not touch this
    // object after the return.
    return isDownloadedIn(m_parts, std::move(model));
}

QCoro::Task<QString> LocalModelStore::download(BundledModel model,
                                               std::shared_ptr<http::HttpCancelToken> cancelToken,
                                               ProgressFn onProgress) const
{
    return downloadInto(m_parts, std::move(model), std::move(cancelToken), std::move(onProgress));
}

void LocalModelStore::deleteModel(const BundledModel &model) const
{
    const QString path = modelPath(model);
    // Takes the ".part" file along; names that do not exist are skipped, so deleting a model that
    // was not downloaded is no error.
    for (const QString &file : {path, QString(path + QStringLiteral(".part"))})
        if (QFileInfo::exists(file))
            QFile::remove(file);
}

} // namespace tavrolo::agent
