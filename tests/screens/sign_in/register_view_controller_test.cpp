/*
 * Tests the registration controller in three stages: the checks it makes on the fields before
 * sending anything, the sign-up request to the authentication server, and the user record it
 * creates on the backend when the sign-up brings a session. The servers are separate fakes, each
 * with its own queue of answers and list of requests, so a test can tell how far an attempt got.
 * An attempt ends with true or with an error text, and the loading flag is down again in either
 * case. The request lists grow through a whole test, which is why looping tests compare with the
 * count taken before each case.
 */
#include "screens/sign_in/register_view_controller.h"

#include "sign_in_fixture.h"
#include "support/await_task.h"

#include <nlohmann/json.hpp>

namespace tavrolo::sign_in {
namespace {

using tavrolo::testing::ScriptedResponse;

class RegisterViewControllerTest : public testing::SignInTest
{
protected:
    // Replaces all four inputs, so a case in a loop inherits nothing from the one before it.
    void fill(const QString &email, const QString &password, const QString &again, bool terms)
    {
        controller->email.set(email);
        controller->password.set(password);
        controller->passwordAgain.set(again);
        controller->setTermsAccepted(terms);
    }

    // The services are looked up during construction, which works because the base fixture has
    // filled the registry by then.
    std::shared_ptr<RegisterViewController> controller =
        std::make_shared<RegisterViewController>(SignInServices::of(registry));
};

TEST_F(RegisterViewControllerTest, TheChecksRunInOrderAndTheFirstRefusalIsShown)
{
    struct Case
    {
        const char *email;
        const char *password;
        const char *again;
        bool terms;
        const char *error;
    };

    // Several cases break more than one rule to show which wins. "12345" against "12346" is both
    // too short and different, and the difference is reported. An empty email with the password
    // "1" and no accepted terms reports the email, so that check precedes the length and the
    // terms.
    for (const Case &c : {
             Case{"a@b.fi", "12345", "12345", true, "Password must be at least 6 characters"},
             Case{"a@b.fi", "12345", "12346", true, "Passwords don't match"},
             Case{"", "123456", "1234567", false, "Passwords don't match"},
             Case{"", "123456", "123456", true, "Email is required"},
             Case{"", "1", "1", false, "Email is required"},
             Case{"a@b.fi",
                  "123456",
                  "123456",
                  false,
                  "You must accept the Privacy Policy and Terms of Service"},
         }) {
        SCOPED_TRACE(c.error);
        fill(QString::fromUtf8(c.email),
             QString::fromUtf8(c.password),
             QString::fromUtf8(c.again),
             c.terms);
        // The same controller serves every case, so each attempt has to replace the error of the
        // previous one.
        EXPECT_FALSE(tavrolo::testing::awaitTask(controller->attemptRegister()));
        EXPECT_EQ(controller->error.value(), QString::fromUtf8(c.error));
        EXPECT_FALSE(controller->loading.value());
    }
    // Checked after the loop, this covers all the cases: a refused form stays off the network.
    EXPECT_TRUE(authServer.requests().empty());
}

TEST_F(RegisterViewControllerTest, TickingTheTermsClearsTheError)
{
    // The terms are the one thing missing, so the error to be cleared is the one about them.
    fill(QStringLiteral("a@b.fi"), QStringLiteral("123456"), QStringLiteral("123456"), false);
    EXPECT_FALSE(tavrolo::testing::awaitTask(controller->attemptRegister()));
    ASSERT_TRUE(controller->error.value().has_value());
    controller->setTermsAccepted(true);
    EXPECT_FALSE(controller->error.value().has_value());
}

TEST_F(RegisterViewControllerTest, AnEmailOfOneBlankPassesTheEmailCheck)
{
    authServer.enqueue(ScriptedResponse::json(200, R"({"id":"u-2","email":" "})"));
    // A blank has length 1 and is not trimmed, so it does not count as empty and the request goes
    // out.
    fill(QStringLiteral(" "), QStringLiteral("123456"), QStringLiteral("123456"), true);
    EXPECT_TRUE(tavrolo::testing::awaitTask(controller->attemptRegister()));
    ASSERT_EQ(authServer.requests().size(), 1U);
    EXPECT_EQ(authServer.requests()[0].path(), QStringLiteral("/auth/v1/signup"));
}

TEST_F(RegisterViewControllerTest, ASignUpWithoutSessionSucceedsWithoutTheBackend)
{
    // A user without an access token means there is no session, and so no identity under which to
    // create a backend record.
    authServer.enqueue(ScriptedResponse::json(200, R"({"id":"u-2","email":"new@b.fi"})"));
    fill(QStringLiteral("new@b.fi"), QStringLiteral("123456"), QStringLiteral("123456"), true);

    EXPECT_TRUE(tavrolo::testing::awaitTask(controller->submit()));

    EXPECT_TRUE(backendServer.requests().empty());
    EXPECT_FALSE(controller->loading.value());
    EXPECT_FALSE(controller->error.value().has_value());
    EXPECT_TRUE(controller->email.value().isEmpty());
    EXPECT_TRUE(controller->password.value().isEmpty());
    EXPECT_TRUE(controller->passwordAgain.value().isEmpty());
}

TEST_F(RegisterViewControllerTest, ASignUpWithASessionCreatesTheBackendRecordAsTheNewUser)
{
    struct Case
    {
        int status;
        bool created;
        // Empty stands for no error at all, which the comparison below checks along with the text.
        std::optional<QString> error;
    };

    // Both 201 and 200 count as created. A 409 has a text of its own that sends the user back to
    // signing in, while a 500 gets the generic one.
    for (const Case &c :
         {Case{201, true, std::nullopt},
          Case{200, true, std::nullopt},
          Case{409,
               false,
               QStringLiteral("Failed to finish account setup. Please try signing in again.")},
          Case{500, false, QStringLiteral("Something went wrong. Please try again.")}}) {
        SCOPED_TRACE(c.status);
        // Grows by one with each case: 0 for the first, 3 for the fourth.
        const std::size_t before = backendServer.requests().size();
        // Each attempt uses one answer from each server: the session first, then the backend's
        // status.
        authServer.enqueue(ScriptedResponse::json(200, testing::sessionAnswer("acc-new")));
        backendServer.enqueue(ScriptedResponse::json(c.status, R"({"ok":true})"));
        fill(QStringLiteral("new@b.fi"), QStringLiteral("123456"), QStringLiteral("123456"), true);

        EXPECT_EQ(tavrolo::testing::awaitTask(controller->attemptRegister()), c.created);

        EXPECT_EQ(controller->error.value(), c.error);
        EXPECT_FALSE(controller->loading.value());
        // Has to hold before the last request is read, since back() on an empty list is undefined.
        ASSERT_EQ(backendServer.requests().size(), before + 1);
        const auto &request = backendServer.requests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path(), QStringLiteral("/api/user"));
        // The token comes from the sign-up answer queued above, so the new session must be in
        // place before the backend is called.
        EXPECT_EQ(request.header("Authorization"), "Bearer acc-new");
        // Objects of this JSON type keep their keys in order and compare that way, so the email
        // has to come first.
        EXPECT_EQ(nlohmann::ordered_json::parse(request.body.toStdString()),
                  (nlohmann::ordered_json{{"email", "new@b.fi"}, {"signupSource", "web"}}));
    }
}

TEST_F(RegisterViewControllerTest, ARefusedSignUpShowsTheServicesUserMessage)
{
    authServer.enqueue(ScriptedResponse::json(
        422, R"({"code":422,"error_code":"user_already_exists","msg":"User already registered"})"));
    fill(QStringLiteral("a@b.fi"), QStringLiteral("123456"), QStringLiteral("123456"), true);
    EXPECT_FALSE(tavrolo::testing::awaitTask(controller->submit()));
    ASSERT_TRUE(controller->error.value().has_value());
    // Takes the expected text from the shared mapping, so a change of wording there does not break
    // this test.
    EXPECT_EQ(*controller->error.value(),
              authentication::userMessage(authentication::AuthFailureKind::UserAlreadyExists));
    EXPECT_FALSE(controller->loading.value());
    // A refusal keeps what was typed; a success empties the fields.
    EXPECT_EQ(controller->email.value(), QStringLiteral("a@b.fi"));
}

// Without the sign-in service nothing is sent; without the backend client a sign-up that
// brought a session cannot keep the user's record. Both end with the generic text.
TEST_F(RegisterViewControllerTest, AMissingServiceEndsTheAttemptWithTheGenericText)
{
    struct Case
    {
        const char *name;
        bool withAuth;
        bool withBackend;
        // How many requests the authentication server should see from the attempt.
        std::size_t signUps;
    };

    for (const Case &c :
         {Case{"no sign-in service", false, true, 0}, Case{"no backend client", true, false, 1}}) {
        SCOPED_TRACE(c.name);
        const std::size_t before = authServer.requests().size();
        // Queued just for the case that gets as far as signing up; otherwise the answer would be
        // left over.
        if (c.signUps > 0)
            authServer.enqueue(ScriptedResponse::json(200, testing::sessionAnswer("acc-new")));
        // The services are handed over at construction, so each case needs a controller of its own
        // instead of the fixture's.
        const auto missing = std::make_shared<RegisterViewController>(SignInServices{
            .auth = c.withAuth ? notifier : nullptr, .backend = c.withBackend ? backend : nullptr});
        missing->email.set(QStringLiteral("new@b.fi"));
        missing->password.set(QStringLiteral("123456"));
        missing->passwordAgain.set(QStringLiteral("123456"));
        missing->setTermsAccepted(true);

        EXPECT_FALSE(tavrolo::testing::awaitTask(missing->submit()));

        EXPECT_EQ(missing->error.value(),
                  QStringLiteral("Something went wrong. Please try again."));
        EXPECT_FALSE(missing->loading.value());
        // The first case adds no request and the second adds one, its sign-up, which succeeds
        // before the missing backend client ends the attempt.
        EXPECT_EQ(authServer.requests().size(), before + c.signUps);
        EXPECT_TRUE(backendServer.requests().empty());
        EXPECT_EQ(missing->email.value(), QStringLiteral("new@b.fi"));
    }
}

} // namespace
} // namespace tavrolo::sign_in
