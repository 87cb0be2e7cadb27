/*
 * Pins down how parseApiError turns an HTTP answer into an ApiError and how getUserFriendlyMessage
 * words an error code for a user. A readable JSON object in the body supplies code, message and
 * details; an empty, non-object, malformed or too deeply nested body leaves the decision to the
 * HTTP status. The answers are built in memory by response(), so no request is sent. Error codes
 * are plain strings that both functions share, which makes their exact spelling part of the
 * contract.
 */
#include "features/training/backend_error/api_error.h"

#include "http/http_types.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::backend_error {
namespace {

http::HttpResponse response(int status, const QByteArray &body)
{
    http::HttpResponse answer;
    answer.statusCode = status;
    answer.rawBody = body;
    return answer;
}

TEST(ParseApiError, AnObjectBodyGivesItsFieldsAndOtherBodiesTheStatusTable)
{
    struct Case
    {
        int status;
        QByteArray body;
        const char *code;
        const char *message;
    };

    // The pairs are chosen so that the source of the result shows: 404 with {} yields proxyError
    // because an empty object is still an object, while 429 with [1,2] is valid JSON but no object
    // and so gets the text of its status.
    const std::vector<Case> cases{
        {401,
         R"({"errorCode":"integrationTokenExpired","message":"Token expired"})",
         "integrationTokenExpired",
         "Token expired"},
        {503,
         "<html><body>Bad gateway</body></html>",
         "providerApiError",
         "Service temporarily unavailable"},
        // An object decides even without a code: the status table is not asked.
        {404, R"({"message":"x"})", "proxyError", "x"},
        {404, R"({})", "proxyError", "An unknown error occurred"},
        {400, "", "badRequest", "Bad request to API"},
        {409, "", "versionConflict", "Conflict - the resource was modified by another client"},
        {429, "[1,2]", "rateLimitExceeded", "Rate limit exceeded - please try again later"},
        {500, "oops", "providerApiError", "Server error - please try again later"},
        {418, "", "proxyError", "An error occurred"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.body.toStdString());
        const ApiError error = parseApiError(response(each.status, each.body));
        EXPECT_EQ(error.errorCode, QString::fromLatin1(each.code));
        EXPECT_EQ(error.message, QString::fromLatin1(each.message));
        EXPECT_EQ(error.httpStatus, each.status);
        EXPECT_FALSE(error.details.has_value());
    }
}

TEST(ParseApiError, ABodyWithAValueOfTheWrongKindFallsBackToTheStatusWithAWarning)
{
    // Each body spoils a different field: a number as code, an array as message, a string as
    // details. The last two hold a well-formed badRequest code, yet 404 must yield
    // resourceNotFound, so one bad field discards the whole object and not just itself.
    for (const QByteArray &body : {QByteArray(R"({"errorCode":42})"),
                                   QByteArray(R"({"errorCode":"badRequest","message":["x"]})"),
                                   QByteArray(R"({"errorCode":"badRequest","details":"x"})")}) {
        SCOPED_TRACE(body.toStdString());
        // A new capture per body keeps the warnings apart; the list comparison below then demands
        // exactly one warning for each.
        tavrolo::testing::LogCapture logs;
        const ApiError error = parseApiError(response(404, body));
        EXPECT_EQ(error.errorCode, QStringLiteral("resourceNotFound"));
        EXPECT_EQ(error.message, QStringLiteral("Resource not found"));
        EXPECT_EQ(logs.messages(logging::LogLevel::Warning),
                  QStringList{QStringLiteral("Failed to parse API error response")});
    }
}

// An error body nested beyond the client's limit is no JSON to read: its details would be copied
// level by level.
TEST(ParseApiError, ABodyNestedBeyondTheClientsLimitReadsAsNoBody)
{
    // The 200,000 opening and closing brackets balance, so depth alone makes this body unreadable.
    // Its badRequest code differs from what 429 gives, which shows whether body or status was
    // used.
    const QByteArray body = R"({"errorCode":"badRequest","message":"m","details":{"x":)"
                            + QByteArray(200'000, '[') + QByteArray(200'000, ']') + "}}";
    const ApiError error = parseApiError(response(429, body));
    EXPECT_EQ(error.errorCode, QStringLiteral("rateLimitExceeded"));
    EXPECT_FALSE(error.details.has_value());
}

TEST(ParseApiError, WithoutAResponseThereIsNoStatusAndTheDetailsOfABodyAreKept)
{
    const ApiError none = parseApiError(std::nullopt);
    EXPECT_EQ(none.errorCode, QStringLiteral("proxyError"));
    EXPECT_EQ(none.message, QStringLiteral("No response from server"));
    EXPECT_FALSE(none.httpStatus.has_value());
    EXPECT_EQ(none.toString(), QStringLiteral("ApiError(proxyError): No response from server"));

    const ApiError detailed = parseApiError(
        response(403, R"({"errorCode":"integrationForbidden","details":{"scope":"sleep"}})"));
    // Comparing an optional with a value is false when the optional is empty, so this also proves
    // that details are present.
    EXPECT_EQ(detailed.details, nlohmann::ordered_json({{"scope", "sleep"}}));
    // An empty argument to copyWith keeps the present status, 403 here; it does not clear it.
    EXPECT_EQ(detailed.copyWith(std::nullopt).httpStatus, 403);
    EXPECT_EQ(detailed.copyWith(500).httpStatus, 500);

    // The comparison is on text, so the order of the keys counts too, and absent details must
    // appear as null instead of being dropped.
    EXPECT_EQ(parseApiError(response(400, "")).toJson().dump(),
              R"({"errorCode":"badRequest","message":"Bad request to API","details":null,)"
              R"("httpStatus":400})");
}

TEST(UserFriendlyMessage, EachCodeNamesTheIntegration)
{
    // Matching is case-sensitive: ProviderApiError with a capital P gets the generic text, as does
    // versionConflict, which has no wording of its own. The proxyError text is the one here
    // without the integration's name.
    const std::vector<std::pair<const char *, const char *>> cases{
        {"integrationNotActive", "Please connect your Oura account first"},
        {"integrationTokenExpired", "Your Oura connection has expired. Please reconnect."},
        {"integrationUnauthorized", "Your Oura connection has expired. Please reconnect."},
        {"integrationForbidden", "You need to grant additional permissions for Oura"},
        {"rateLimitExceeded", "Too many requests to Oura. Please try again in a few moments."},
        {"providerApiError", "The Oura service is temporarily unavailable. Please try again."},
        {"invalidProxyPath", "Invalid request to Oura API"},
        {"badRequest", "Invalid request to Oura API"},
        {"resourceNotFound", "Resource not found in Oura"},
        {"proxyError", "An unexpected error occurred. Please try again later."},
        {"versionConflict", "An error occurred with Oura"},
        {"ProviderApiError", "An error occurred with Oura"},
    };
    for (const auto &[code, text] : cases)
        EXPECT_EQ(getUserFriendlyMessage(QString::fromLatin1(code), QStringLiteral("Oura")),
                  QString::fromLatin1(text))
            << code;
}

} // namespace
} // namespace tavrolo::backend_error
