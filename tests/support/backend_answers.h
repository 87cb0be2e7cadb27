#pragma once

// What every provider proxy of the backend answers alike, for the fake backends' presets.
#include "support/fake_http_server.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace tavrolo::testing {

/// The backend's error answer: {"errorCode", "message", "details": {}} with the status.
inline ScriptedResponse
backendError(int status, const QByteArray &errorCode, const QByteArray &message)
{
    const QJsonObject body{{QStringLiteral("errorCode"), QString::fromUtf8(errorCode)},
                           {QStringLiteral("message"), QString::fromUtf8(message)},
                           {QStringLiteral("details"), QJsonObject()}};
    return ScriptedResponse::json(status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

/// The request carries "Authorization: Bearer <token>".
inline bool carriesBearer(const RecordedRequest &request, const QByteArray &token)
{
    return request.header("Authorization") == "Bearer " + token;
}

} // namespace tavrolo::testing
