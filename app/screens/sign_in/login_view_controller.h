#pragma once

#include "runtime/rx.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::platform {
class UrlLauncher;
}

namespace tavrolo::sign_in {

/// The state of one opening of the sign-in view: the sign-in fields, the loading and error
/// state, and whether the registration form is shown instead.
class LoginViewController final : public QObject,
                                  public std::enable_shared_from_this<LoginViewController>
{
    Q_OBJECT

public:
    static constexpr auto authUnavailableMessage = "Auth not available";
    static constexpr auto genericErrorMessage = "Something went wrong. Please try again.";

    LoginViewController();

    runtime::Rx<bool> loading{false};
    runtime::Rx<QString> email;
    runtime::Rx<QString> password;
    runtime::Rx<bool> showPassword{false};
    runtime::Rx<std::optional<QString>> error;
    runtime::Rx<bool> registrationMode{false};

    /// Set by the view on every build; none: an attempt fails with "Auth not available".
    void setAuthNotifier(std::shared_ptr<authentication::AuthNotifier> notifier);

    /// Signs out, then in with the fields as typed; true when signed in. On success the
    /// loading state stays on: the caller closes the view.
    QCoro::Task<bool> attemptEmailLogin();

    /// The sign-in button and Enter: attemptEmailLogin, and on success the fields cleared and
    /// loading off. True when the view should close.
    QCoro::Task<bool> submit();

    /// The website's page at the path ("/sign-in") through the launcher, when it can open it.
    static void openWebsitePage(const std::shared_ptr<platform::UrlLauncher> &launcher,
                                const QString &path);

private:
    std::shared_ptr<authentication::AuthNotifier> m_authNotifier;
};

} // namespace tavrolo::sign_in
