#include "features/integrations/garmin/garmin_files.h"

#include "common/date_time.h"
#include "common/navigation_context.h"
#include "features/training/backend_error/api_error.h"
#include "features/training/garmin_sync/garmin_file_name.h"
#include "http/http_cancel_token.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <array>
#include <utility>

namespace tavrolo::garmin_integration {

namespace {

const QString kListFailedText =
    QStringLiteral("Failed to list Garmin data files, please try again later");

QCoro::Task<void> showErrorSnackbar(runtime::ServiceRegistry &registry, QString text)
{
    try {
        const auto context = registry.tryFind<common::NavigationContext>();
        if (!context || !context->isMounted())
            co_return;
        auto shown = context->showErrorSnackbar({}, std::move(text));
        co_await std::move(shown);
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Failed to show a Garmin sync message"),
                                     runtime::errorMessage());
    }
}

QString requiredPath(const QString &fileName)
{
    const std::optional<QString> path = garmin_sync::garminDataFilePath(fileName);
    if (!path)
        throw std::invalid_argument("the Garmin file name is not a plain file name");
    return *path;
}

QCoro::Task<http::HttpResponse> sendOrThrow(std::shared_ptr<http::HttpClient> client,
                                            http::HttpRequest request)
{
    auto sent = client->send(std::move(request));
    http::HttpResult result = co_await std::move(sent);
    if (result.isFailure())
        throw GarminRequestError(*result.errorOrNull());
    co_return *result.dataOrNull();
}

/// The listing's entries; throws std::runtime_error for a body of the wrong shape.
std::vector<GarminTavroloFileInfo> filesOfListing(const Json &body)
{
    if (!body.is_object() || !body.contains("data") || !body["data"].is_array())
        throw std::runtime_error("the Garmin file list has no \"data\" array");
    std::vector<GarminTavroloFileInfo> files;
    for (const Json &entry : body["data"]) {
        if (!entry.is_object() || !entry.contains("filename") || !entry["filename"].is_string())
            throw std::runtime_error("a Garmin file entry has no text \"filename\"");
        if (!entry.contains("lastModified") || !entry["lastModified"].is_string()
            || !common::DateTime::tryParse(
                QString::fromStdString(entry["lastModified"].get<std::string>())))
            throw std::runtime_error("a Garmin file entry has no date-time \"lastModified\"");
        const QString name = QString::fromStdString(entry["filename"].get<std::string>());
        files.push_back({name, getGarminFileType(name)});
    }
    return files;
}

} // namespace

GarminRequestError::GarminRequestError(http::HttpError failure)
    : std::runtime_error(failure.message.toStdString())
    , error(std::move(failure))
{}

GarminSyncCancelled::GarminSyncCancelled()
    : std::runtime_error("the Garmin sync was cancelled")
{}

void throwIfCancelled(const std::shared_ptr<http::HttpCancelToken> &cancel)
{
    if (cancel && cancel->isCancelled())
        throw GarminSyncCancelled();
}

GarminFileType getGarminFileType(const QString &fileName)
{
    // The order matters: names can carry several of the words.
    static const std::array<std::pair<QLatin1StringView, GarminFileType>, 8> rules{{
        {QLatin1StringView("activity-details"), GarminFileType::ActivityDetails},
        {QLatin1StringView("-file.fit"), GarminFileType::ActivityFit},
        {QLatin1StringView("activity-summary"), GarminFileType::ActivitySummary},
        {QLatin1StringView("sleep"), GarminFileType::Sleep},
        {QLatin1StringView("stress"), GarminFileType::Stress},
        {QLatin1StringView("epochs"), GarminFileType::Epochs},
        {QLatin1StringView("dailies"), GarminFileType::Dailies},
        {QLatin1StringView("hrv"), GarminFileType::Hrv},
    }};
    for (const auto &[word, type] : rules) {
        if (fileName.contains(word, Qt::CaseSensitive))
            return type;
    }
    return GarminFileType::Unknown;
}

QString describeBackendError(const GarminRequestError &failure)
{
    const backend_error::ApiError apiError = backend_error::parseApiError(failure.error.response);
    return QString::fromStdString(apiError.toJson().dump());
}

QCoro::Task<std::vector<GarminTavroloFileInfo>>
listGarminFiles(runtime::ServiceRegistry &registry, std::shared_ptr<http::HttpCancelToken> cancel)
{
    // The registry outlives the run: a restart awaits running syncs before it clears it.
    runtime::ServiceRegistry *services = &registry;
    std::vector<GarminTavroloFileInfo> files;
    std::optional<QString> snackbarText;
    try {
        const auto client = services->find<http::HttpClient>();
        http::HttpRequest request;
        request.path = QStringLiteral("/api/garmin/data");
        request.cancelToken = cancel;
        auto fetch = sendOrThrow(client, std::move(request));
        const http::HttpResponse response = co_await std::move(fetch);
        if (response.statusCode != 200) {
            snackbarText = kListFailedText;
        } else {
            for (auto &file : filesOfListing(response.data)) {
                if (!garmin_sync::garminDataFilePath(file.fileName)) {
                    logging::getLogger().warning(
                        QStringLiteral("Skipped a Garmin file whose name is not a plain file "
                                       "name"),
                        QString::fromLatin1(QUrl::toPercentEncoding(file.fileName)));
                    continue;
                }
                files.push_back(std::move(file));
            }
        }
    } catch (const GarminRequestError &failure) {
        const backend_error::ApiError apiError =
            backend_error::parseApiError(failure.error.response);
        logging::getLogger().error(QStringLiteral("Failed to list Garmin files: ")
                                   + QString::fromStdString(apiError.toJson().dump()));
        snackbarText =
            backend_error::getUserFriendlyMessage(apiError.errorCode, QStringLiteral("Garmin"));
        files.clear();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to list Garmin files"),
                                   runtime::errorMessage());
        snackbarText = kListFailedText;
        files.clear();
    }
    // A cancelled run (a restart) tells the user nothing.
    if (snackbarText && !(cancel && cancel->isCancelled())) {
        auto shown = showErrorSnackbar(*services, *snackbarText);
        co_await std::move(shown);
    }
    co_return files;
}

QCoro::Task<Json> fetchGarminJsonFile(std::shared_ptr<http::HttpClient> client,
                                      QString fileName,
                                      std::shared_ptr<http::HttpCancelToken> cancel)
{
    http::HttpRequest request;
    request.path = requiredPath(fileName);
    request.cancelToken = cancel;
    auto fetch = sendOrThrow(client, std::move(request));
    const http::HttpResponse response = co_await std::move(fetch);
    if (response.statusCode < 200 || response.statusCode > 299) {
        http::HttpError refused;
        refused.kind = http::HttpErrorKind::BadResponse;
        refused.message = QStringLiteral("status %1").arg(response.statusCode);
        refused.request = response.request;
        refused.response = response;
        throw GarminRequestError(std::move(refused));
    }
    if (response.data.is_object())
        co_return response.data;
    Json parsed = http::bodyAsJson(response.rawBody);
    if (!parsed.is_object())
        throw std::runtime_error("the Garmin file is not a JSON object");
    co_return parsed;
}

QCoro::Task<void> forEachGarminJsonFile(std::shared_ptr<http::HttpClient> client,
                                        std::vector<GarminTavroloFileInfo> files,
                                        std::shared_ptr<http::HttpCancelToken> cancel,
                                        GarminJsonFileSteps steps)
{
    for (const auto &file : files) {
        throwIfCancelled(cancel);
        std::exception_ptr failure;
        try {
            auto fetch = fetchGarminJsonFile(client, file.fileName, cancel);
            Json record = co_await std::move(fetch);
            auto handled = steps.handle(file.fileName, std::move(record));
            co_await std::move(handled);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            throwIfCancelled(cancel);
            steps.logFailure(file.fileName, failure);
        }
    }
}

QCoro::Task<void> deleteGarminFile(runtime::ServiceRegistry &registry,
                                   QString fileName,
                                   std::shared_ptr<http::HttpCancelToken> cancel)
{
    const auto client = registry.find<http::HttpClient>();
    http::HttpRequest request;
    request.method = "DELETE";
    request.path = requiredPath(fileName);
    request.cancelToken = cancel;
    auto sent = sendOrThrow(client, std::move(request));
    const http::HttpResponse response = co_await std::move(sent);
    // 204 No Content is as much a success as 200.
    if (response.statusCode >= 200 && response.statusCode <= 299)
        co_return;
    throw std::runtime_error(QStringLiteral("Failed to delete file, status code: %1, message: %2")
                                 .arg(response.statusCode)
                                 .arg(response.reasonPhrase)
                                 .toStdString());
}

} // namespace tavrolo::garmin_integration
