#pragma once

#include "features/training/garmin_sync/garmin_file_info.h"
#include "http/http_types.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrolo::http {
class HttpClient;
class HttpCancelToken;
} // namespace tavrolo::http

namespace tavrolo::garmin_integration {

using garmin_sync::GarminFileType;
using garmin_sync::GarminTavroloFileInfo;
using Json = nlohmann::ordered_json;

/// A backend request that failed: no answer, or a status the client or the caller refused.
/// Carries the answer, when there was one, for the backend's error body.
class GarminRequestError final : public std::runtime_error
{
public:
    explicit GarminRequestError(http::HttpError failure);

    http::HttpError error;
};

/// A run stopped by its cancel token.
class GarminSyncCancelled final : public std::runtime_error
{
public:
    GarminSyncCancelled();
};

/// Throws GarminSyncCancelled once the token is cancelled; a null token never is.
void throwIfCancelled(const std::shared_ptr<http::HttpCancelToken> &cancel);

/// The kind of a relayed file from its name: the first word of "activity-details",
/// "-file.fit", "activity-summary", "sleep", "stress", "epochs", "dailies", "hrv" that the name
/// contains (case-sensitive) decides, else Unknown.
[[nodiscard]] GarminFileType getGarminFileType(const QString &fileName);

/// The files the backend holds for the signed-in user, in its order. A name that could not be
/// a plain file name is left out with a warning, so no request ever carries it. Never throws:
/// a failed listing is logged, shown in an error snackbar and gives no files.
QCoro::Task<std::vector<GarminTavroloFileInfo>>
listGarminFiles(runtime::ServiceRegistry &registry,
                std::shared_ptr<http::HttpCancelToken> cancel = {});

/// Downloads one relayed file and decodes it as a JSON object. Throws GarminRequestError for a
/// failed request or a status outside 2xx, std::runtime_error for a body that is no object.
QCoro::Task<Json> fetchGarminJsonFile(std::shared_ptr<http::HttpClient> client,
                                      QString fileName,
                                      std::shared_ptr<http::HttpCancelToken> cancel = {});

/// What a sync does with each relayed JSON file it walks, and how it logs one that failed.
struct GarminJsonFileSteps
{
    std::function<QCoro::Task<void>(QString fileName, Json record)> handle;
    std::function<void(const QString &fileName, const std::exception_ptr &failure)> logFailure;
};

/// Fetches the files one after another and hands each one's JSON to `steps.handle`. A file
/// whose fetch or handling fails is logged through `steps.logFailure` and the next one
/// follows; a cancelled token throws GarminSyncCancelled before each file and after a failure.
QCoro::Task<void> forEachGarminJsonFile(std::shared_ptr<http::HttpClient> client,
                                        std::vector<GarminTavroloFileInfo> files,
                                        std::shared_ptr<http::HttpCancelToken> cancel,
                                        GarminJsonFileSteps steps);

/// Deletes one relayed file from the backend; any 2xx answer is a success. Throws
/// GarminRequestError when the client refuses the answer, std::runtime_error ("Failed to delete
/// file, status code: …, message: …") for another status it accepts.
QCoro::Task<void> deleteGarminFile(runtime::ServiceRegistry &registry,
                                   QString fileName,
                                   std::shared_ptr<http::HttpCancelToken> cancel = {});

/// The log text of a failed request: the backend error's fields as JSON.
[[nodiscard]] QString describeBackendError(const GarminRequestError &failure);

} // namespace tavrolo::garmin_integration
