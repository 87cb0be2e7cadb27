/*
 * Checks how a failed HTTP request is turned into an LLMHttpException. The status, the client's
 * own failure kind and the response body go into fromHttpFailure; a kind, an optional code and
 * detail, a sentence for the chat and JSON event data come out. A table of cases follows each
 * failure through all of these, and further tests cover the server's role, body decoding, the text
 * form and reading the kind back from event data. Everything runs on values built in memory,
 * without a server.
 */
#include "features/agent/llm/llm_http_exception.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_llm {
namespace {

using nlohmann::ordered_json;

// Without a status no response is attached, as when a connection fails, and the body argument is
// then ignored. The default kind fits a request that was answered with an error status.
http::HttpError failureWith(std::optional<int> status,
                            QByteArray body,
                            http::HttpErrorKind kind = http::HttpErrorKind::BadResponse)
{
    http::HttpError error;
    error.kind = kind;
    if (status) {
        http::HttpResponse response;
        response.statusCode = *status;
        // Given as raw bytes, so that decoding the body is part of what each case tests.
        response.rawBody = std::move(body);
        error.response = response;
    }
    return error;
}

// One failure and its expected outcome: status, body and clientKind are the input, and the fields
// from kind onwards are what the exception must report. The status serves as both, since
// statusCode() has to return it unchanged.
struct FailureCase
{
    // Becomes the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char *name;
    std::optional<int> status;
    QByteArray body;
    // What the HTTP client saw, as opposed to the kind below, which is what the chat is told.
    http::HttpErrorKind clientKind;
    LLMHttpErrorKind kind;
    // Empty means that the body held no code; the event data must then lack the key altogether.
    // The same goes for the detail.
    std::optional<QString> errorCode;
    std::optional<QString> detail;
    QString eventMessage;
};

class LLMHttpFailureTest : public ::testing::TestWithParam<FailureCase>
{};

// No context is passed, so these cases pin down the default wording: a 401 is an expired session
// and a failed connection is a network problem, as for the account relay in the role test below.
TEST_P(LLMHttpFailureTest, TheFailureIsClassifiedAndWordedForTheChat)
{
    const FailureCase &c = GetParam();
    const LLMHttpException error =
        LLMHttpException::fromHttpFailure(failureWith(c.status, c.body, c.clientKind));

    EXPECT_EQ(error.kind(), c.kind);
    EXPECT_EQ(error.statusCode(), c.status);
    EXPECT_EQ(error.errorCode(), c.errorCode);
    EXPECT_EQ(error.detail(), c.detail);
    EXPECT_EQ(error.eventMessage(), c.eventMessage);
    // Held as const, where looking up a missing key is undefined behaviour. "type" and "kind" are
    // therefore expected in every case, while the optional keys are only probed with contains.
    const ordered_json data = error.eventData();
    EXPECT_EQ(data["type"], "llm_http_error");
    EXPECT_EQ(data["kind"], kindName(c.kind).toStdString());
    EXPECT_EQ(data.contains("statusCode"), c.status.has_value());
    EXPECT_EQ(data.contains("errorCode"), c.errorCode.has_value());
    EXPECT_EQ(data.contains("detail"), c.detail.has_value());
    // The round trip: the kind written into the event data must be read back as the same value.
    EXPECT_EQ(LLMHttpException::kindFromEventData(&data), c.kind);
}

// The general sentence for a failure of kind other with no detail to quote, as in the cancelled
// and blank cases. With a detail, the sentence names the status and quotes it instead.
const QString retry = QStringLiteral("The AI service returned an error. Please try again.");

// Code and detail are looked up in several places. A top-level "errorCode" beats "code" and the
// nested one, so "E1" wins over "c" and "E2"; a null message falls through to "detail"; the number
// 429 becomes the text "429". Texts are trimmed, and a body of blanks counts as none. A JSON list
// is no object, so its source text is the detail, and the invalid byte 0xff turns into U+FFFD. For
// an expired session the detail is kept, but the sentence stays fixed.
INSTANTIATE_TEST_SUITE_P(
    Failures,
    LLMHttpFailureTest,
    ::testing::Values(
        FailureCase{
            "refused",
            std::nullopt,
            {},
            http::HttpErrorKind::ConnectionError,
            LLMHttpErrorKind::network,
            {},
            {},
            QStringLiteral("Could not reach the AI service. Check your connection and try again.")},
        FailureCase{"cancelled",
                    std::nullopt,
                    {},
                    http::HttpErrorKind::Cancelled,
                    LLMHttpErrorKind::other,
                    {},
                    {},
                    retry},
        FailureCase{"expired",
                    401,
                    R"({"message":"token expired"})",
                    http::HttpErrorKind::BadResponse,
                    LLMHttpErrorKind::sessionExpired,
                    {},
                    QStringLiteral("token expired"),
                    QStringLiteral("Your session has expired. Sign in again to continue.")},
        FailureCase{"forbidden",
                    403,
                    {},
                    http::HttpErrorKind::BadResponse,
                    LLMHttpErrorKind::forbidden,
                    {},
                    {},
                    QStringLiteral("Your account is not allowed to use this feature right now.")},
        FailureCase{"consent",
                    428,
                    R"({"code":"consent"})",
                    http::HttpErrorKind::BadResponse,
                    LLMHttpErrorKind::consentRequired,
                    QStringLiteral("consent"),
                    {},
                    QStringLiteral("Cloud AI permission needs to be renewed. Send your message "
                                   "again to review it.")},
        FailureCase{"nestedError",
                    500,
                    R"({"error":{"message":"boom","code":"server_error"}})",
                    http::HttpErrorKind::BadResponse,
                    LLMHttpErrorKind::other,
                    QStringLiteral("server_error"),
                    QStringLiteral("boom"),
                    QStringLiteral("Model provider request failed (HTTP 500): boom")},
        FailureCase{"errorAsText",
                    502,
                    R"({"error":"  upstream down "})",
                    http::HttpErrorKind::BadResponse,
                    LLMHttpErrorKind::other,
                    {},
                    QStringLiteral("upstream down"),
                    QStringLiteral("Model provider request failed (HTTP 502): upstream down")},
        FailureCase{"topLevelErrorCodeWins",
                    400,
                    R"({"code":"c","errorCode":"E1","detail":"d","error":{"errorCode":"E2"}})",
                    http::HttpErrorKind::BadResponse,
                    LLMHttpErrorKind::other,
                    QStringLiteral("E1"),
                    QStringLiteral("d"),
                    QStringLiteral("Model provider request failed (HTTP 400): d")},
        FailureCase{"numericCodeAsText",
                    400,
                    R"({"error":{"code":429,"message":null,"detail":"slow down"}})",
                    http::HttpErrorKind::BadResponse,
                    LLMHttpErrorKind::other,
                    QStringLiteral("429"),
                    QStringLiteral("slow down"),
                    QStringLiteral("Model provider request failed (HTTP 400): slow down")},
        FailureCase{
            "plainText",
            503,
            "  Service Unavailable\n",
            http::HttpErrorKind::BadResponse,
            LLMHttpErrorKind::other,
            {},
            QStringLiteral("Service Unavailable"),
            QStringLiteral("Model provider request failed (HTTP 503): Service Unavailable")},
        FailureCase{"blank",
                    500,
                    " \n\t ",
                    http::HttpErrorKind::BadResponse,
                    LLMHttpErrorKind::other,
                    {},
                    {},
                    retry},
        FailureCase{"jsonList",
                    500,
                    "[1,2]",
                    http::HttpErrorKind::BadResponse,
                    LLMHttpErrorKind::other,
                    {},
                    QStringLiteral("[1,2]"),
                    QStringLiteral("Model provider request failed (HTTP 500): [1,2]")},
        FailureCase{"malformedUtf8",
                    500,
                    "bad \xff byte",
                    http::HttpErrorKind::BadResponse,
                    LLMHttpErrorKind::other,
                    {},
                    QStringLiteral("bad \uFFFD byte"),
                    QStringLiteral("Model provider request failed (HTTP 500): bad \uFFFD byte")}),
    [](const auto &info) { return std::string(info.param.name); });

// The same failure is judged once for the user's own server and once for the account relay. A 401,
// a 403 and a failed connection differ between them; silence, rate limiting and cancelling do not.
TEST(LLMHttpExceptionTest, TheUsersOwnServerIsWordedForItsKeyAndAddress)
{
    // The two contexts differ only in their role, so a difference in the resulting kind can come
    // from nothing else.
    const LLMFailureContext own{
        .role = LLMServerRole::ownServer, .receiveTimeout = std::chrono::seconds(120), .now = {}};
    const LLMFailureContext relay{.role = LLMServerRole::accountRelay,
                                  .receiveTimeout = std::chrono::seconds(120),
                                  .now = {}};

    // One input with two expected kinds per row. The type has no name because only the loop below
    // uses it.
    const struct
    {
        const char *name;
        std::optional<int> status;
        http::HttpErrorKind clientKind;
        LLMHttpErrorKind ownKind;
        LLMHttpErrorKind relayKind;
    } cases[] = {
        {"unauthorized",
         401,
         http::HttpErrorKind::BadResponse,
         LLMHttpErrorKind::keyRefused,
         LLMHttpErrorKind::sessionExpired},
        {"forbidden",
         403,
         http::HttpErrorKind::BadResponse,
         LLMHttpErrorKind::keyRefused,
         LLMHttpErrorKind::forbidden},
        {"refused",
         std::nullopt,
         http::HttpErrorKind::ConnectionError,
         LLMHttpErrorKind::serverUnreachable,
         LLMHttpErrorKind::network},
        // The request went out and nothing came back: on either server the model stopped.
        {"silent",
         std::nullopt,
         http::HttpErrorKind::ReceiveTimeout,
         LLMHttpErrorKind::stoppedAnswering,
         LLMHttpErrorKind::stoppedAnswering},
        {"rateLimited",
         429,
         http::HttpErrorKind::BadResponse,
         LLMHttpErrorKind::rateLimited,
         LLMHttpErrorKind::rateLimited},
        {"cancelled",
         std::nullopt,
         http::HttpErrorKind::Cancelled,
         LLMHttpErrorKind::other,
         LLMHttpErrorKind::other},
    };

    for (const auto &c : cases) {
        // Adds the row's name to a failure message; the checks sit in a plain loop, so the line
        // number alone would not tell which row failed.
        SCOPED_TRACE(c.name);
        // The body is empty, so the kind has to follow from the status or, where there is none,
        // from the client's failure kind.
        const http::HttpError failure = failureWith(c.status, {}, c.clientKind);
        const LLMHttpException ownError = LLMHttpException::fromHttpFailure(failure, own);
        EXPECT_EQ(ownError.kind(), c.ownKind);
        EXPECT_EQ(LLMHttpException::fromHttpFailure(failure, relay).kind(), c.relayKind);
        const ordered_json data = ownError.eventData();
        // Takes the round trip through kinds that the table above never produces, such as
        // keyRefused, serverUnreachable and stoppedAnswering.
        EXPECT_EQ(LLMHttpException::kindFromEventData(&data), c.ownKind);
    }
}

// The decoded body is a variant with three outcomes. std::get throws when another alternative is
// held, so those lines check the kind of result along with its value.
TEST(LLMHttpExceptionTest, BodiesDecodeToAnObjectATrimmedTextOrNothing)
{
    EXPECT_TRUE(std::holds_alternative<std::monostate>(decodeErrorBody(QByteArray())));
    EXPECT_EQ(std::get<QString>(decodeErrorBody(QByteArray(" plain "))), QStringLiteral("plain"));
    // Blanks around the object do not keep it from being parsed.
    EXPECT_EQ(std::get<ordered_json>(decodeErrorBody(QByteArray(R"( {"a":1} )")))["a"], 1);
    // A body the client decoded already.
    EXPECT_EQ(std::get<ordered_json>(decodeErrorBody(ordered_json{{"b", 2}}))["b"], 2);
    // A JSON string is treated like a plain text body and trimmed in the same way.
    EXPECT_EQ(std::get<QString>(decodeErrorBody(ordered_json(" words "))), QStringLiteral("words"));
    // A number that is already decoded offers neither fields nor words, so it counts as nothing,
    // and so does JSON null below.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(decodeErrorBody(ordered_json(12))));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(decodeErrorBody(ordered_json())));

    const LLMErrorDetails none = extractFromBody(LLMErrorBody{});
    // Fails if either of the two is set.
    EXPECT_FALSE(none.errorCode || none.detail);
}

// An absent code or detail is left out of the text, but an absent status is still written, as
// "null".
TEST(LLMHttpExceptionTest, TheTextFormNamesStatusKindCodeAndDetailWhenPresent)
{
    const LLMHttpException full = LLMHttpException::fromHttpFailure(
        failureWith(500, R"({"error":{"message":"boom","code":"x"}})"));
    EXPECT_EQ(full.toString(),
              QStringLiteral("LLMHttpException(status: 500, kind: other, code: x, detail: boom)"));
    // Compares the characters and not the pointers; what() has to give the same text as
    // toString().
    EXPECT_STREQ(full.what(), "LLMHttpException(status: 500, kind: other, code: x, detail: boom)");
    const LLMHttpException bare = LLMHttpException::fromHttpFailure(
        failureWith(std::nullopt, {}, http::HttpErrorKind::ConnectionError));
    EXPECT_EQ(bare.toString(), QStringLiteral("LLMHttpException(status: null, kind: network)"));
    // The free function puts the type's name in front, unlike the bare "consentRequired" stored in
    // event data.
    EXPECT_EQ(toString(LLMHttpErrorKind::consentRequired),
              QStringLiteral("LLMHttpErrorKind.consentRequired"));
}

// The type is checked before the kind. With the right type, an unknown or missing kind falls back
// to other; with a different type there is no answer at all, so a caller can tell a foreign event
// from an unclear one.
TEST(LLMHttpExceptionTest, TheKindIsReadBackOnlyFromThisErrorsEventData)
{
    const ordered_json consent{{"type", "llm_http_error"}, {"kind", "consentRequired"}};
    const ordered_json unknown{{"type", "llm_http_error"}, {"kind", "martian"}};
    const ordered_json missing{{"type", "llm_http_error"}};
    // Carries a valid kind on purpose: only the differing type can make the result empty.
    const ordered_json other{{"type", "tool_error"}, {"kind", "network"}};
    EXPECT_EQ(LLMHttpException::kindFromEventData(&consent), LLMHttpErrorKind::consentRequired);
    EXPECT_EQ(LLMHttpException::kindFromEventData(&unknown), LLMHttpErrorKind::other);
    EXPECT_EQ(LLMHttpException::kindFromEventData(&missing), LLMHttpErrorKind::other);
    EXPECT_EQ(LLMHttpException::kindFromEventData(&other), std::nullopt);
    // A null pointer is accepted and means that there is no event data to read.
    EXPECT_EQ(LLMHttpException::kindFromEventData(nullptr), std::nullopt);
}

} // namespace
} // namespace tavrolo::agent_llm
