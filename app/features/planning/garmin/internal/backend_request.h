#pragma once

#include "http/http_types.h"
#include "runtime/runtime_fwd.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <exception>

// What the Garmin workout and course clients send the backend alike.
namespace tavrolo::planning::garmin_backend {

/// Sends one JSON request through the registered backend client, a null body as none; gives
/// the answer of a status below 500 and throws for everything else (also without a client).
QCoro::Task<http::HttpResponse> send(runtime::ServiceRegistry *registry,
                                     QByteArray method,
                                     QString path,
                                     nlohmann::ordered_json body);

/// The error's text for the logs and the exceptions.
[[nodiscard]] QString errorText(const std::exception &error);

} // namespace tavrolo::planning::garmin_backend
