/*
 * Fixes how a hosted sign-in error becomes an AuthFailure and what the user then gets to read. A
 * parameterised test feeds code, status and message into the static mapAuthException and compares
 * the resulting kind. Two plain tests cover the other end: the fixed user message of the listed
 * kinds, and the translation and printing of change events. No repository object or server is
 * needed.
 */
#include "authentication/hosted_auth_repository.h"

#include <gtest/gtest.h>

namespace tavrolo::authentication {
namespace {

// An empty code or status means that the error carried none, and that absence itself steers the
// mapping.
struct MappingCase
{
    // Becomes the suffix of the test's name, so it must be unique and may hold only letters,
    // digits and underscores.
    const char *name;
    std::optional<QString> code;
    std::optional<QString> status;
    QString message;
    AuthFailureKind kind;
};

class MapAuthExceptionTest : public ::testing::TestWithParam<MappingCase>
{};

// A known code decides even without a status. Failing that, a missing status means Network,
// whatever the message says; the words of the message count only when there is a status.
TEST_P(MapAuthExceptionTest, ChoosesTheFailureByCodeThenStatusThenMessage)
{
    const MappingCase &c = GetParam();
    const AuthFailure failure =
        HostedAuthRepository::mapAuthException(HostedAuthError{c.message, c.status, c.code});
    // Prints the kind's name on a mismatch, since an enum class has no readable output of its own.
    EXPECT_EQ(failure.kind, c.kind) << kindName(failure.kind).toStdString();
    // The original text is passed on unchanged for every case, including the empty one.
    EXPECT_EQ(failure.message, c.message);
}

// Used by the cases whose error did carry a status, in contrast to those with nullopt.
const QString s400 = QStringLiteral("400");

// Codes match exactly, messages regardless of case: "Invalid_Credentials" with the message "nope"
// ends as Unknown, while "Invalid login CREDENTIALS" without a code is recognised. An unlisted
// code such as "unexpected_failure" falls through to the words, so "Fetch failed" gives Network
// and "Database error" gives Unknown. The order of the word rules matters too: "invalid email
// credential" fits both the credential and the email rule, and the credential rule has to win.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    MapAuthExceptionTest,
    ::testing::Values(
        MappingCase{"codeWins",
                    u"invalid_credentials"_qs,
                    s400,
                    u"whatever"_qs,
                    AuthFailureKind::InvalidCredentials},
        MappingCase{"codeWithoutStatus",
                    u"user_banned"_qs,
                    std::nullopt,
                    u"x"_qs,
                    AuthFailureKind::UserDisabled},
        MappingCase{"rateLimit",
                    u"over_email_send_rate_limit"_qs,
                    s400,
                    u"x"_qs,
                    AuthFailureKind::RateLimited},
        MappingCase{
            "samePassword", u"same_password"_qs, s400, u"x"_qs, AuthFailureKind::WeakPassword},
        MappingCase{"sessionMissing",
                    u"session_missing"_qs,
                    s400,
                    u"x"_qs,
                    AuthFailureKind::SessionExpired},
        MappingCase{"timeoutCode", u"request_timeout"_qs, s400, u"x"_qs, AuthFailureKind::Network},
        MappingCase{"noServerConfigured",
                    u"not_configured"_qs,
                    std::nullopt,
                    u"x"_qs,
                    AuthFailureKind::NotConfigured},
        MappingCase{"wordsWithStatus",
                    std::nullopt,
                    s400,
                    u"Invalid login CREDENTIALS"_qs,
                    AuthFailureKind::InvalidCredentials},
        MappingCase{"wordsWithoutStatus",
                    std::nullopt,
                    std::nullopt,
                    u"Invalid login credentials"_qs,
                    AuthFailureKind::Network},
        MappingCase{"invalidEmail",
                    std::nullopt,
                    s400,
                    u"Email address is invalid"_qs,
                    AuthFailureKind::InvalidEmail},
        MappingCase{"credentialRuleFirst",
                    std::nullopt,
                    s400,
                    u"invalid email credential"_qs,
                    AuthFailureKind::InvalidCredentials},
        MappingCase{"fetchFailed",
                    u"unexpected_failure"_qs,
                    s400,
                    u"Fetch failed"_qs,
                    AuthFailureKind::Network},
        MappingCase{"nothingKnown",
                    u"unexpected_failure"_qs,
                    s400,
                    u"Database error"_qs,
                    AuthFailureKind::Unknown},
        MappingCase{
            "codeIsExact", u"Invalid_Credentials"_qs, s400, u"nope"_qs, AuthFailureKind::Unknown},
        MappingCase{
            "noCodeNoStatus", std::nullopt, std::nullopt, QString(), AuthFailureKind::Network}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AuthFailureTest, EveryKindHasItsFixedUserMessage)
{
    // Written out by hand, so a new kind is covered only once it has a row here.
    const std::pair<AuthFailureKind, const char *> expected[] = {
        {AuthFailureKind::InvalidCredentials, "Invalid email or password"},
        {AuthFailureKind::EmailNotConfirmed, "Please verify your email address first"},
        {AuthFailureKind::UserDisabled, "This account has been disabled. Please contact support."},
        {AuthFailureKind::RateLimited, "Too many login attempts. Please try again later."},
        {AuthFailureKind::Network, "Couldn't reach the server. Please try again."},
        {AuthFailureKind::NoSession, "Sign-in could not be completed. Please try again."},
        {AuthFailureKind::SessionExpired, "Your session has expired. Please sign in again."},
        {AuthFailureKind::UserAlreadyExists, "An account with this email already exists."},
        {AuthFailureKind::WeakPassword, "Password is too weak. Please use a stronger password."},
        {AuthFailureKind::EmailNotAllowed,
         "This email is not allowed. Please use a different email."},
        {AuthFailureKind::SignupDisabled, "Registration is currently disabled."},
        {AuthFailureKind::InvalidEmail, "Please enter a valid email address."},
        {AuthFailureKind::NotConfigured,
         "Sign-in is not available: this build has no sign-in server configured."},
        {AuthFailureKind::Unknown, "Something went wrong. Please try again."},
    };
    for (const auto &[kind, message] : expected) {
        SCOPED_TRACE(kindName(kind).toStdString());
        // The failure's own message is meant for the log; the comparison below fails if "log text"
        // reaches the user in place of the fixed sentence.
        const AuthFailure failure{kind, QStringLiteral("log text"), std::nullopt};
        EXPECT_EQ(failure.userMessage(), QString::fromUtf8(message));
    }
}

// Names print with the type in front and a small first letter. UserUpdated has no counterpart of
// its own and becomes Other, while SignedOut keeps its meaning.
TEST(AuthFailureTest, ChangeEventsPrintWithTheirKindName)
{
    EXPECT_EQ(toString(AuthChangeEvent::InitialSession), u"AuthChangeEvent.initialSession"_qs);
    EXPECT_EQ(toString(AuthChangeEvent::TokenRefreshed), u"AuthChangeEvent.tokenRefreshed"_qs);
    EXPECT_EQ(toAuthChangeEvent(HostedAuthEvent::UserUpdated), AuthChangeEvent::Other);
    EXPECT_EQ(toAuthChangeEvent(HostedAuthEvent::SignedOut), AuthChangeEvent::SignedOut);
}

} // namespace
} // namespace tavrolo::authentication
