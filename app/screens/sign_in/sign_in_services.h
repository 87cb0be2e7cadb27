#pragma once

#include "runtime/runtime_fwd.h"

#include <memory>

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::platform {
class SecureStore;
class UrlLauncher;
} // namespace tavrolo::platform

namespace tavrolo::sign_in {

/// What the sign-in forms use besides their own state; the view fills it from the registry it
/// was opened with each time it builds a form.
struct SignInServices
{
    /// Signs in and up; none: an attempt fails with the generic text.
    std::shared_ptr<authentication::AuthNotifier> auth{};
    /// Keeps the new user's record; none: a registration with a session fails with the
    /// generic text.
    std::shared_ptr<http::HttpClient> backend{};
    /// Opens the website's pages; none opens nothing.
    std::shared_ptr<platform::UrlLauncher> launcher{};
    /// Where the session is kept: one that keeps it only until the application closes is said
    /// under the sign-in form.
    std::shared_ptr<platform::SecureStore> secrets{};

    /// The registry's own; the desktop's launcher when it has none.
    [[nodiscard]] static SignInServices of(runtime::ServiceRegistry &registry);
};

} // namespace tavrolo::sign_in
