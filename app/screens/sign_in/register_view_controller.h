#pragma once

#include "runtime/rx.h"
#include "screens/sign_in/sign_in_services.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::authentication {
struct AuthSession;
}

namespace tavrolo::sign_in {

/// The state of one showing of the registration form. Signs up through the services' notifier
/// and creates the user's record through their backend client.
class RegisterViewController final : public QObject,
                                     public std::enable_shared_from_this<RegisterViewController>
{
    Q_OBJECT

public:
    static constexpr auto passwordsDifferMessage = "Passwords don't match";
    static constexpr auto emailRequiredMessage = "Email is required";
    static constexpr auto passwordTooShortMessage = "Password must be at least 6 characters";
    static constexpr auto termsRequiredMessage =
        "You must accept the Privacy Policy and Terms of Service";
    static constexpr auto accountSetupFailedMessage =
        "Failed to finish account setup. Please try signing in again.";
    static constexpr auto genericErrorMessage = "Something went wrong. Please try again.";
    static constexpr auto registrationErrorMessage = "Something went wrong during registration";
    static constexpr int minimumPasswordLength = 6;

    explicit RegisterViewController(SignInServices services);

    runtime::Rx<bool> loading{false};
    runtime::Rx<QString> email;
    runtime::Rx<QString> password;
    runtime::Rx<QString> passwordAgain;
    runtime::Rx<std::optional<QString>> error;
    runtime::Rx<bool> termsAccepted{false};

    /// Ticking the box also clears the error.
    void setTermsAccepted(bool accepted);

    /// Checks the fields, signs up and, with a session, creates the backend record; true when
    /// the account was created.
    QCoro::Task<bool> attemptRegister();

    /// POST "/api/user" with the e-mail and the sign-up source, as the session's user; true for
    /// 200 and 201. Throws std::runtime_error for a status from 500 or no answer.
    QCoro::Task<bool> createUserToBackend(authentication::AuthSession session);

    /// The registration button: attemptRegister, and on success the fields cleared. True when
    /// the view should show its success and close.
    QCoro::Task<bool> submit();

private:
    [[nodiscard]] std::optional<QString> checkFields() const;

    SignInServices m_services;
};

} // namespace tavrolo::sign_in
