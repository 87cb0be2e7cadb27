/*
 * Carries out a sign-in against the AuthNotifier and publishes its progress through observable
 * values that the form watches. submit wraps attemptEmailLogin: the inner call signs out, signs in
 * and turns failures into an error text, and the outer one clears the fields after a success. Both
 * coroutines hold a shared pointer to the controller, so it must be owned by a shared_ptr before
 * either is started.
 */
#include "screens/sign_in/login_view_controller.h"

#include "authentication/auth_notifier.h"
#include "config/tavrolo_config.h"
#include "http/redaction.h"
#include "logging/log_manager.h"
#include "platform/url_launcher.h"
#include "runtime/tasks.h"

#include <QUrl>

#include <exception>

namespace tavrolo::sign_in {

LoginViewController::LoginViewController()
{
    // An error belongs to the text that caused it, so a change of either field removes it.
    // Clearing the fields in submit passes through here too.
    for (runtime::Rx<QString> *field : {&email, &password})
        connect(field, &runtime::RxNotifier::changed, this, [this] { error.set(std::nullopt); });
}

void LoginViewController::setAuthNotifier(std::shared_ptr<authentication::AuthNotifier> notifier)
{
    m_authNotifier = std::move(notifier);
}

QCoro::Task<bool> LoginViewController::attemptEmailLogin()
{
    // The attempt finishes even when the view closes meanwhile.
    const auto self = shared_from_this();
    error.set(std::nullopt);
    loading.set(true);
    try {
        // A local copy, because a form rebuilt during the attempt calls setAuthNotifier again;
        // sign-out and sign-in must go to the same notifier.
        const auto notifier = m_authNotifier;
        // The exception is caught below: the log gets its text, while the user sees
        // genericErrorMessage.
        if (!notifier)
            throw std::runtime_error(authUnavailableMessage);
        co_await notifier->signOut();
        const auto result =
            co_await notifier->signInWithEmailAndPassword(email.value(), password.value());
        if (result.isSuccess()) {
            const auto &response = result.value();
            logging::getLogger().debug(
                QStringLiteral("Login successful, credential: ")
                + (response.user ? QStringLiteral("AuthUser(id: %1)").arg(response.user->id)
                                 : QStringLiteral("no user")));
            co_return response.user.has_value();
        }
        const auto &failure = result.error();
        logging::getLogger().error(QStringLiteral("Failed to login: ") + failure.message,
                                   failure.cause);
        // A build without a sign-in server says so above the form: the fields are not at fault.
        if (failure.kind != authentication::AuthFailureKind::NotConfigured)
            error.set(failure.userMessage());
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to login"), runtime::errorMessage());
        error.set(QString::fromUtf8(genericErrorMessage));
    }
    // Reached after a refusal and after an exception alike, so the form can be used again in both
    // cases.
    loading.set(false);
    co_return false;
}

QCoro::Task<bool> LoginViewController::submit()
{
    const auto self = shared_from_this();
    if (!co_await attemptEmailLogin())
        co_return false;
    email.set(QString());
    loading.set(false);
    password.set(QString());
    co_return true;
}

void LoginViewController::openWebsitePage(const std::shared_ptr<platform::UrlLauncher> &launcher,
                                          const QString &path)
{
    // The path is appended as plain text, so the slash between the two must come from one of them,
    // as in "/sign-in".
    const QUrl url(config::TavroloConfig::production().websiteUrl + path);
    if (!launcher || !launcher->canLaunch(url)) {
        logging::getLogger().warning(QStringLiteral("Cannot open the page ")
                                     + http::loggableUrl(url));
        return;
    }
    launcher->launch(url);
}

} // namespace tavrolo::sign_in
