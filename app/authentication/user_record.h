#pragma once

#include "authentication/tavrolo_user.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::authentication {

/// The kind of client users sign up from: always "web" here.
[[nodiscard]] QString signupSourceForCurrentPlatform();

/// The signed-in user's record from GET "/api/users/me". A 404 creates the record with POST
/// "/api/user" (when createUser) and asks once more. Never fails: any error gives nothing.
QCoro::Task<std::optional<TavroloUserInfo>> getMe(std::shared_ptr<http::HttpClient> client,
                                                  bool createUser = true);

} // namespace tavrolo::authentication
