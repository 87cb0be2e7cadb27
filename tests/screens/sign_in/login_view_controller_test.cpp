/*
 * Drives the login controller against a scripted authentication server and checks what the form
 * would show afterwards: the error text, the loading flag and the field contents. A test queues
 * the server's answers, sets the fields, waits for the controller's task and then reads both the
 * controller and the requests the server recorded. Answers are handed out in the order they were
 * queued, so the queue has to match the requests an attempt makes. Two tests replace the notifier,
 * once with one that has no server address and once with null, and the last test covers the
 * website links.
 */
#include "screens/sign_in/login_view_controller.h"

#include "config/tavrolo_config.h"
#include "sign_in_fixture.h"
#include "support/await_task.h"

#include <nlohmann/json.hpp>

namespace tavrolo::sign_in {
namespace {

using tavrolo::testing::ScriptedResponse;

class LoginViewControllerTest : public testing::SignInTest
{
protected:
    // The base fixture has built the notifier and the member initialiser below has built the
    // controller before this body runs.
    LoginViewControllerTest() { controller->setAuthNotifier(notifier); }

    std::shared_ptr<LoginViewController> controller = std::make_shared<LoginViewController>();
};

TEST_F(LoginViewControllerTest, RefusedCredentialsShowTheUserMessageAndEndLoading)
{
    authServer.enqueue(ScriptedResponse::json(400, testing::invalidCredentialsAnswer));
    controller->email.set(QStringLiteral(" a@b.fi "));
    controller->password.set(QStringLiteral("wrong"));

    EXPECT_FALSE(tavrolo::testing::awaitTask(controller->submit()));

    // The error is an optional, so this comparison also fails when no error was set.
    EXPECT_EQ(controller->error.value(), QStringLiteral("Invalid email or password"));
    EXPECT_FALSE(controller->loading.value());
    EXPECT_EQ(controller->email.value(), QStringLiteral(" a@b.fi "));
    // Stops the test here if nothing was sent, because the next check indexes the first request.
    ASSERT_EQ(authServer.requests().size(), 1U);
    // Sent as typed, not trimmed.
    EXPECT_EQ(nlohmann::ordered_json::parse(authServer.requests()[0].body.toStdString())["email"],
              " a@b.fi ");
    EXPECT_TRUE(
        logs.messages(logging::LogLevel::Error).filter(QStringLiteral("Failed to login: ")).size()
        == 1);
    // Editing a field clears the error.
    controller->password.set(QStringLiteral("wrong2"));
    EXPECT_FALSE(controller->error.value().has_value());
}

TEST_F(LoginViewControllerTest, EmptyFieldsAreNotCheckedHereButByTheService)
{
    // An answer is queued although both fields are empty, since the request is expected to go out
    // all the same.
    authServer.enqueue(ScriptedResponse::json(400, testing::invalidCredentialsAnswer));
    EXPECT_FALSE(tavrolo::testing::awaitTask(controller->attemptEmailLogin()));
    ASSERT_EQ(authServer.requests().size(), 1U);
    EXPECT_EQ(controller->error.value(), QStringLiteral("Invalid email or password"));
}

TEST_F(LoginViewControllerTest, ASuccessSignsOutFirstThenInAndClearsTheFields)
{
    // One answer for the first sign-in, then two for the second attempt: the sign-out and the new
    // sign-in.
    authServer.enqueue(ScriptedResponse::json(200, testing::sessionAnswer("acc-1")));
    authServer.enqueue(ScriptedResponse::json(204, ""));
    authServer.enqueue(ScriptedResponse::json(200, testing::sessionAnswer("acc-2")));
    controller->email.set(QStringLiteral("a@b.fi"));
    controller->password.set(QStringLiteral("secret"));
    ASSERT_TRUE(tavrolo::testing::awaitTask(controller->submit()));
    // Signed in: the next attempt signs the session out before it signs in again.
    controller->email.set(QStringLiteral("a@b.fi"));
    controller->password.set(QStringLiteral("secret"));

    EXPECT_TRUE(tavrolo::testing::awaitTask(controller->submit()));

    // One request from the first attempt plus two from the second; index 0 is the first sign-in.
    ASSERT_EQ(authServer.requests().size(), 3U);
    EXPECT_EQ(authServer.requests()[1].path(), QStringLiteral("/auth/v1/logout"));
    EXPECT_EQ(authServer.requests()[2].path(), QStringLiteral("/auth/v1/token"));
    EXPECT_TRUE(controller->email.value().isEmpty());
    EXPECT_TRUE(controller->password.value().isEmpty());
    EXPECT_FALSE(controller->loading.value());
    EXPECT_FALSE(controller->error.value().has_value());
    // Both session answers carry the user u-1, so this shows that a user is signed in, not which
    // of the two sessions is current.
    EXPECT_EQ(notifier->user()->id, QStringLiteral("u-1"));
}

// A build without a sign-in server says so above the form: an attempt marks neither field wrong.
TEST_F(LoginViewControllerTest, WithoutASignInServerTheFieldsAreNotMarkedWrong)
{
    // The url is left unset here, which is what makes this client one without a server.
    authentication::HostedAuthClientOptions options;
    options.secureStore = std::make_shared<platform::InMemorySecureStore>();
    options.clock = clock;
    options.autoRefreshToken = false;
    authentication::AuthNotifierOptions notifierOptions;
    notifierOptions.clock = clock;
    const auto unconfigured = std::make_shared<authentication::AuthNotifier>(
        std::make_shared<authentication::HostedAuthRepository>(
            std::make_shared<authentication::HostedAuthClient>(options)),
        notifierOptions);
    controller->setAuthNotifier(unconfigured);
    controller->email.set(QStringLiteral("a@b.fi"));
    controller->password.set(QStringLiteral("secret"));

    EXPECT_FALSE(tavrolo::testing::awaitTask(controller->submit()));

    // The message after << is evaluated on failure, when the error does hold a value, so
    // dereferencing it there is sound.
    EXPECT_FALSE(controller->error.value().has_value()) << controller->error.value()->toStdString();
    EXPECT_FALSE(controller->loading.value());
    EXPECT_TRUE(authServer.requests().empty());
}

TEST_F(LoginViewControllerTest, WithoutTheNotifierTheAttemptFailsWithTheGenericText)
{
    controller->setAuthNotifier(nullptr);
    EXPECT_FALSE(tavrolo::testing::awaitTask(controller->attemptEmailLogin()));
    EXPECT_EQ(controller->error.value(), QStringLiteral("Something went wrong. Please try again."));
    EXPECT_FALSE(controller->loading.value());
    EXPECT_TRUE(authServer.requests().empty());
}

TEST_F(LoginViewControllerTest, WebsitePagesOpenUnderTheConfiguredWebsite)
{
    LoginViewController::openWebsitePage(launcher, QStringLiteral("/sign-in"));
    ASSERT_EQ(launcher->launched.size(), 1U);
    // The address is the website's base followed directly by the path, so a path has to bring its
    // own leading slash.
    EXPECT_EQ(launcher->launched[0],
              QUrl(config::TavroloConfig::production().websiteUrl + QStringLiteral("/sign-in")));
    // Nothing is handed over when the system cannot open it.
    launcher->canOpen = false;
    LoginViewController::openWebsitePage(launcher, QStringLiteral("/privacy-policy"));
    EXPECT_EQ(launcher->launched.size(), 1U);
    // Nor without a launcher.
    LoginViewController::openWebsitePage(nullptr, QStringLiteral("/sign-in"));
    EXPECT_EQ(launcher->launched.size(), 1U);
}

} // namespace
} // namespace tavrolo::sign_in
