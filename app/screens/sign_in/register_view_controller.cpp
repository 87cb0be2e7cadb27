/*
 * Checks the registration fields, creates the account with the AuthNotifier and then records the
 * user at the backend with the new session's token. submit calls attemptRegister, which calls
 * createUserToBackend when there is a session. Refusals come back as false with a text in `error`;
 * exceptions are caught further up, logged and shown as a general message. The coroutines use
 * shared_from_this, so a shared_ptr must own the controller before they run.
 */
#include "screens/sign_in/register_view_controller.h"

#include "authentication/auth_notifier.h"
#include "authentication/user_record.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <exception>
#include <stdexcept>

namespace tavrolo::sign_in {

RegisterViewController::RegisterViewController(SignInServices services)
    : m_services(std::move(services))
{
    for (runtime::Rx<QString> *field : {&email, &password, &passwordAgain})
        connect(field, &runtime::RxNotifier::changed, this, [this] { error.set(std::nullopt); });
}

void RegisterViewController::setTermsAccepted(bool accepted)
{
    // Accepting the terms clears whatever error is shown; withdrawing the acceptance leaves it in
    // place.
    termsAccepted.set(accepted);
    if (accepted)
        error.set(std::nullopt);
}

// Reports only the first rule broken, in this order. With passwords "abc" and "abd" and no email,
// the user reads that the passwords differ; once they match, the missing email comes up.
std::optional<QString> RegisterViewController::checkFields() const
{
    if (password.value() != passwordAgain.value())
        return QString::fromUtf8(passwordsDifferMessage);
    if (email.value().isEmpty())
        return QString::fromUtf8(emailRequiredMessage);
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, counts
    // as two.
    if (password.value().size() < minimumPasswordLength)
        return QString::fromUtf8(passwordTooShortMessage);
    if (!termsAccepted.value())
        return QString::fromUtf8(termsRequiredMessage);
    return std::nullopt;
}

QCoro::Task<bool> RegisterViewController::attemptRegister()
{
    // Checked before loading is turned on, so a refusal has nothing to undo and sends no request.
    if (const auto refusal = checkFields()) {
        error.set(*refusal);
        co_return false;
    }
    // The attempt finishes even when the form closes meanwhile.
    const auto self = shared_from_this();
    error.set(std::nullopt);
    loading.set(true);
    try {
        const auto notifier = m_services.auth;
        if (!notifier)
            throw std::runtime_error("No sign-in service");
        const auto result =
            co_await notifier->signUpWithEmailAndPassword(email.value(), password.value());
        if (result.isSuccess()) {
            const auto response = result.value();
            bool created = true;
            // The backend call needs the session's access token. Without a session it is skipped
            // and `created` stays true, so the result then depends on the user alone.
            if (response.session) {
                // By now the sign-up itself has succeeded; a false here concerns only the
                // backend's record, hence the separate message.
                created = co_await createUserToBackend(*response.session);
                if (!created)
                    error.set(QString::fromUtf8(accountSetupFailedMessage));
            }
            loading.set(false);
            co_return created &&response.user.has_value();
        }
        const auto &failure = result.error();
        logging::getLogger().error(QStringLiteral("Failed to register: ") + failure.message,
                                   failure.cause);
        // A build without a sign-in server says so above the form: the fields are not at fault.
        if (failure.kind != authentication::AuthFailureKind::NotConfigured)
            error.set(failure.userMessage());
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to register"), runtime::errorMessage());
        error.set(QString::fromUtf8(genericErrorMessage));
    }
    loading.set(false);
    co_return false;
}

// The session is taken by value so that it lives in the coroutine frame throughout the request.
QCoro::Task<bool> RegisterViewController::createUserToBackend(authentication::AuthSession session)
{
    const auto self = shared_from_this();
    const auto client = m_services.backend;
    // Thrown exceptions end in the catch of attemptRegister, which shows the general message
    // instead of the one for a failed account setup.
    if (!client)
        throw std::runtime_error("No backend client");
    http::HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/api/user");
    request.body = nlohmann::ordered_json{
        {"email", email.value().toStdString()},
        {"signupSource", authentication::signupSourceForCurrentPlatform().toStdString()}};
    request.headers.set("Authorization", "Bearer " + session.accessToken.toUtf8());
    const http::HttpResult result = co_await client->send(std::move(request));
    if (result.isFailure()) {
        // The shared client answers every status below 500; the rest is the client's error.
        const auto status = result.error().statusCode();
        // A failure with status 409 returns false and leads to the account setup message. Status
        // 503, or no status at all, throws and leads to the general one.
        if (status && *status < 500)
            co_return false;
        throw std::runtime_error(result.error().message.toStdString());
    }
    const int status = result.value().statusCode;
    // Only these two count as recorded: a 204 or a 404 delivered as a normal answer gives false.
    co_return status == 200 || status == 201;
}

QCoro::Task<bool> RegisterViewController::submit()
{
    const auto self = shared_from_this();
    bool created = false;
    try {
        // attemptRegister handles what its own try block throws; this catch takes what is thrown
        // outside it, such as by the field checks, and turns loading off in case it was already
        // on.
        created = co_await attemptRegister();
    } catch (...) {
        error.set(QString::fromUtf8(registrationErrorMessage));
        loading.set(false);
        logging::getLogger().error(QStringLiteral("Failed to register"), runtime::errorMessage());
        co_return false;
    }
    if (!created)
        co_return false;
    // Cleared only after a success, so a refused registration keeps the entries for correction.
    // Loading is already off at this point.
    email.set(QString());
    password.set(QString());
    passwordAgain.set(QString());
    co_return true;
}

} // namespace tavrolo::sign_in
