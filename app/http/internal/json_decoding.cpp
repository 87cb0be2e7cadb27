#include "http/internal/json_decoding.h"

#include "common/capped_json_parse.h"

#include <limits>

namespace tavrolo::http::internal {

bool isJsonContentType(const QByteArray &contentType)
{
    const QByteArray type = contentType.split(';').value(0).trimmed().toLower();
    return type == "application/json" || type.endsWith("+json");
}

std::optional<nlohmann::ordered_json> parseBodyJson(const QByteArray &body)
{
    // The client bounds the body's size; its depth is bounded here, since the services'
    // readers recurse into what they are given.
    auto parsed = common::parseCappedJson(
        std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
        {.maxBytes = std::numeric_limits<std::size_t>::max(), .maxDepth = maxBodyJsonDepth});
    if (!parsed)
        return std::nullopt;
    return std::move(parsed.value());
}

nlohmann::ordered_json decodeBody(const QByteArray &body, bool asJson)
{
    if (body.isEmpty())
        return nullptr;
    if (asJson) {
        if (auto parsed = parseBodyJson(body))
            return std::move(*parsed);
    }
    // A body that is not JSON stays readable as text; callers that want an object refuse it.
    return body.toStdString();
}

} // namespace tavrolo::http::internal
