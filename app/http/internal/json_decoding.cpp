#include "http/internal/json_decoding.h"

namespace tavrolo::http::internal {

bool isJsonContentType(const QByteArray &contentType)
{
    const QByteArray type = contentType.split(';').value(0).trimmed().toLower();
    return type == "application/json" || type.endsWith("+json");
}

nlohmann::ordered_json decodeBody(const QByteArray &body, bool asJson)
{
    if (body.isEmpty())
        return nullptr;
    if (asJson) {
        auto parsed = nlohmann::ordered_json::parse(body.cbegin(), body.cend(), nullptr, false);
        if (!parsed.is_discarded())
            return parsed;
    }
    // A body that is not JSON stays readable as text; callers that want an object refuse it.
    return body.toStdString();
}

} // namespace tavrolo::http::internal
