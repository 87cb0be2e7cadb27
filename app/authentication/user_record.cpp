/*
 * Reads the user's record through a shared client, which each coroutine frame keeps alive while it
 * waits, and makes at most one creation attempt and one second read.
 */
#include "authentication/user_record.h"

#include "http/http_client.h"

namespace tavrolo::authentication {

QString signupSourceForCurrentPlatform()
{
    return QStringLiteral("web");
}

QCoro::Task<std::optional<TavroloUserInfo>> getMe(std::shared_ptr<http::HttpClient> client,
                                                  bool createUser)
{
    if (!client)
        co_return std::nullopt;
    const http::HttpResult answer = co_await client->get(QStringLiteral("/api/users/me"));
    if (answer.isFailure())
        co_return std::nullopt;
    const http::HttpResponse response = *answer.dataOrNull();
    if (response.statusCode == 404) {
        if (!createUser)
            co_return std::nullopt;
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        body["signupSource"] = signupSourceForCurrentPlatform().toStdString();
        (void)co_await client->post(QStringLiteral("/api/user"), std::move(body));
        // Passing false bounds the recursion, so a second 404 ends in nothing. The POST's own
        // result is dropped because this read already tells whether a record now exists.
        co_return co_await getMe(client, false);
    }
    co_return TavroloUserInfo::fromApiMap(response.data);
}

} // namespace tavrolo::authentication
