/*
 * Downloads activity FIT files one at a time, parses them, stores their sessions and collects the
 * entries that made it through. syncGarminFitFiles drives the loop and hands each file to
 * importFile, which either returns an Outcome or throws. parseOnWorker runs the parser on a thread
 * pool thread and brings its warnings back with the result. A std::exception from one file's
 * import ends only that file, through logFileFailure, while one raised elsewhere in the loop ends
 * the loop and keeps the list built so far.
 */
#include "features/training/garmin_sync/garmin_fit_sync.h"

#include "data/storage/raw_file_copy.h"
#include "features/training/backend_error/api_error.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/garmin_sync/garmin_file_name.h"
#include "features/training/model/training_session.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

#include <QtConcurrent/QtConcurrent>
#include <qcoro/qcorofuture.h>

#include <exception>
#include <stdexcept>

namespace tavrolo::garmin_sync {

namespace {

using namespace std::chrono_literals;

// Keeps the backend's rate limit between two downloads.
constexpr auto kPauseBetweenDownloads = 100ms;

/// A download that the backend answered with an error.
class BackendFailure final : public std::runtime_error
{
public:
    // The base class is initialised before the member, so the text is read from the error before
    // the error is moved from.
    explicit BackendFailure(backend_error::ApiError error)
        : std::runtime_error(error.toString().toStdString())
        , apiError(std::move(error))
    {}

    backend_error::ApiError apiError;
};

/// A parsed file with the parser's warnings about its content, logged by the caller, which
/// knows the file's name.
struct ParsedFile
{
    fit_parser::ParseFitResult result;
    QStringList warnings;
};

// Takes the bytes by value, so the buffer that the view points into lives until parsing ends.
ParsedFile parseOnWorker(QByteArray bytes)
{
    QStringList warnings;
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    auto result = fit_parser::parseFit(
        fit::ByteView(data, static_cast<std::size_t>(bytes.size())),
        {.warn = [&warnings](const QString &warning) { warnings << warning; }});
    return {std::move(result), std::move(warnings)};
}

enum class Outcome { Imported, Skipped };

// Takes references, which stay valid across its suspensions because the caller awaits it at once
// and keeps the arguments alive.
QCoro::Task<Outcome>
importFile(http::HttpClient &client, const QString &fileName, const SaveSession &saveSession)
{
    const std::optional<QString> path = garminDataFilePath(fileName);
    if (!path)
        throw std::invalid_argument("the file name is not a plain file name");
    http::HttpRequest request;
    request.path = *path;
    const auto result = co_await client.send(std::move(request));
    if (result.isFailure()) {
        const auto error = *result.errorOrNull();
        // An error with a response came from the backend and keeps its parsed details; without
        // one, only the message is left to report.
        if (error.response)
            throw BackendFailure(backend_error::parseApiError(error.response));
        throw std::runtime_error(error.message.toStdString());
    }
    const auto response = *result.dataOrNull();
    // Any other status of a successful request skips the file without a log entry, and the file is
    // not reported as imported.
    if (response.statusCode != 200)
        co_return Outcome::Skipped;

    const ParsedFile file = co_await QtConcurrent::run(parseOnWorker, response.rawBody);
    for (const QString &warning : file.warnings)
        logging::getLogger().warning(u"Garmin FIT file " + fileName + u": " + warning);
    const fit_parser::ParseFitResult &parsed = file.result;
    // The result has two layers: a parse failure throws, while a parse that succeeded but holds no
    // session skips the file.
    if (!parsed)
        throw std::runtime_error(parsed.error().message.toStdString());
    if (!parsed->has_value())
        co_return Outcome::Skipped;
    const training::TrainingSession &session = **parsed;
    co_await saveSession(session);

    // The folder follows the session's own date, not the day of the download, so it is known only
    // after parsing.
    const QString folder = storage::rawCopySubFolder(session.date().date());
    const auto copy = co_await storage::saveTavroloFile(fileName, response.rawBody, folder);
    if (!copy)
        throw std::runtime_error(copy.error().message.toStdString());
    co_return Outcome::Imported;
}

void logFileFailure(const QString &fileName, const std::exception &error)
{
    if (const auto *backend = dynamic_cast<const BackendFailure *>(&error)) {
        logging::getLogger().error(u"Failed to process Garmin FIT file " + fileName + u": "
                                       + backend->apiError.toString(),
                                   QString::fromUtf8(error.what()));
        return;
    }
    logging::getLogger().error(u"Failed to process Garmin FIT file: " + fileName,
                               QString::fromUtf8(error.what()));
}

} // namespace

QCoro::Task<std::vector<GarminTavroloFileInfo>>
syncGarminFitFiles(runtime::ServiceRegistry &registry,
                   std::vector<GarminTavroloFileInfo> files,
                   SaveSession saveSession)
{
    std::vector<GarminTavroloFileInfo> imported;
    try {
        const auto client = registry.find<http::HttpClient>();
        const auto clock = runtime::Clock::shared();
        for (const auto &file : files) {
            if (file.fileType != GarminFileType::ActivityFit)
                continue;
            // The pause comes before every download, the first included, and files of other types
            // cost no wait.
            co_await clock->sleep(kPauseBetweenDownloads);
            try {
                if (co_await importFile(*client, file.fileName, saveSession) == Outcome::Imported)
                    imported.push_back(file);
            } catch (const std::exception &error) {
                logFileFailure(file.fileName, error);
            }
        }
    } catch (const std::exception &error) {
        // What was imported stays reported, so the backend deletes those files.
        logging::getLogger().error(QStringLiteral("Failed to sync Garmin FIT files"),
                                   QString::fromUtf8(error.what()));
    }
    co_return imported;
}

} // namespace tavrolo::garmin_sync
