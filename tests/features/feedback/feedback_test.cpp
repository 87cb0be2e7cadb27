/*
 * Tests sending feedback from the form controller through the HTTP client to a local fake server.
 * The fixture registers a client for that server in the service registry, scripted answers are
 * queued before each submit, and the outcome is read from the requests received and from the
 * controller's two callbacks. The registry is shared by the whole process, so the fixture empties
 * it when a test ends.
 */
#include "features/feedback/feedback_api_service.h"
#include "features/feedback/feedback_form_controller.h"
#include "http/http_client.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::feedback {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::ScriptedResponse;

class FeedbackTest : public ::testing::Test
{
protected:
    FeedbackTest()
    {
        http::HttpClientOptions options;
        options.baseUrl = server.baseUrl();
        // Statuses below 500 pass this check, so 404 and 400 arrive as ordinary answers while 503
        // does not. Feedback has to treat all three as failures, which the test on 2xx answers
        // goes through.
        options.validateStatus = [](int status) { return status < 500; };
        runtime::ServiceRegistry::instance().put<http::HttpClient>(
            std::make_shared<http::HttpClient>(options));
        // Notices pile up over a test, and closed counts how often the form was told to close.
        controller.onNotice = [this](const FeedbackNotice &notice) { notices.push_back(notice); };
        controller.onSent = [this] { ++closed; };
    }

    // This body runs before the members are destroyed, so the client leaves the registry while the
    // server still exists.
    ~FeedbackTest() override { runtime::ServiceRegistry::instance().deleteAll(); }

    // Takes the latest request to the feedback path, or a null JSON value if none arrived.
    nlohmann::json sentBody() const
    {
        const auto requests = server.requestsTo(QStringLiteral("/api/feedback"));
        return requests.empty() ? nlohmann::json()
                                : nlohmann::json::parse(requests.back().body.toStdString());
    }

    FakeHttpServer server;
    tavrolo::testing::LogCapture logs;
    FeedbackFormController controller;
    std::vector<FeedbackNotice> notices;
    int closed = 0;
    // The last field selects the brightness: true is sent as "dark", false as "light".
    FeedbackContext context{QStringLiteral("/settings"), QStringLiteral("en-US"), true};
    // The fractions show rounding: 1279.6 by 800.2 is sent as 1280 by 800, where cutting off would
    // give 1279.
    FeedbackDiagnostics diagnostics{1279.6, 800.2, 1.25};
};

TEST_F(FeedbackTest, AMessageOfSpacesIsRefusedWithoutARequest)
{
    controller.message = QStringLiteral("   \n ");
    awaitTask(controller.submit(context, diagnostics));

    EXPECT_TRUE(server.requests().empty());
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_FALSE(notices[0].success);
    EXPECT_EQ(notices[0].message, QStringLiteral("Write a message before sending feedback."));
    EXPECT_FALSE(controller.submitting());
}

TEST_F(FeedbackTest, TheBodyCarriesContextAlwaysAndDiagnosticsWhenTicked)
{
    // One answer for each of the two submits, used in order; both 201 and 200 count as sent.
    server.enqueue(ScriptedResponse::json(201, "{}"));
    server.enqueue(ScriptedResponse::json(200, "{}"));
    controller.type.set(QStringLiteral("data_issue"));
    controller.message = QStringLiteral("  Chart is empty ");
    // An address of spaces only is left out of the body, not sent as an empty text.
    controller.contactEmail = QStringLiteral("   ");
    awaitTask(controller.submit(context, diagnostics));

    const auto first = sentBody();
    const auto request = server.requests().front();
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(first["type"], "data_issue");
    EXPECT_EQ(first["message"], "Chart is empty");
    EXPECT_FALSE(first.contains("contactEmail"));
    EXPECT_EQ(first["platform"], "windows");
    EXPECT_EQ(first["source"], "app");
    EXPECT_EQ(first["includeDiagnostics"], false);
    EXPECT_EQ(
        first["context"],
        nlohmann::json::parse(R"({"route":"/settings","locale":"en-US","brightness":"dark"})"));
    EXPECT_FALSE(first.contains("diagnostics"));
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_TRUE(notices[0].success);
    EXPECT_EQ(notices[0].title, QStringLiteral("Feedback sent"));

    // This controller has no callbacks set, and its request goes to the same server through the
    // registered client.
    FeedbackFormController second;
    second.message = QStringLiteral("x");
    second.contactEmail = QStringLiteral(" me@example.test ");
    second.includeDiagnostics.set(true);
    awaitTask(second.submit({std::nullopt, QStringLiteral("fi-FI"), false}, diagnostics));
    const auto body = sentBody();
    EXPECT_EQ(body["contactEmail"], "me@example.test");
    // A missing route is sent as an explicit null, unlike the contact address, whose key is
    // dropped.
    EXPECT_TRUE(body["context"]["route"].is_null());
    EXPECT_EQ(body["context"]["brightness"], "light");
    EXPECT_EQ(
        body["diagnostics"],
        nlohmann::json::parse(R"({"screenSize":{"width":1280,"height":800},"textScale":1.25})"));
    std::vector<std::string> keys;
    // nlohmann::json sorts its keys, so the text is parsed again as ordered_json to see the order
    // in which they were sent.
    const auto ordered = nlohmann::ordered_json::parse(server.requests().back().body.toStdString());
    for (const auto &[key, value] : ordered.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"type",
                                        "message",
                                        "contactEmail",
                                        "appVersion",
                                        "platform",
                                        "source",
                                        "includeDiagnostics",
                                        "context",
                                        "diagnostics"}));
}

TEST_F(FeedbackTest, OnlyA2xxAnswerCountsAsSent)
{
    for (const int status : {404, 400, 503}) {
        // Cleared in each round so that the size check counts only the notice of this status.
        notices.clear();
        server.enqueue(ScriptedResponse::json(status, R"({"error":"no"})"));
        controller.message = QStringLiteral("Hello");
        awaitTask(controller.submit(context, diagnostics));

        ASSERT_EQ(notices.size(), 1U) << status;
        EXPECT_FALSE(notices[0].success) << status;
        EXPECT_EQ(notices[0].message,
                  QStringLiteral("Could not send feedback. Please try again later."));
        EXPECT_EQ(closed, 0);
        EXPECT_FALSE(controller.submitting()) << status;
        // The text survives a failure, so the user can send it again.
        EXPECT_EQ(controller.message, QStringLiteral("Hello"));
    }
    EXPECT_TRUE(logs.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("FeedbackApiService: failed to submit feedback")));
}

TEST_F(FeedbackTest, ASecondSendWhileSubmittingAndALateResultDoNothing)
{
    ScriptedResponse slow = ScriptedResponse::json(200, "{}");
    // The delay keeps the first submit pending long enough for the second call and the deletion
    // below.
    slow.delay = std::chrono::milliseconds(100);
    server.enqueue(slow);
    // Held by a plain pointer because it must be destroyed in the middle of its own request.
    auto *late = new FeedbackFormController;
    late->message = QStringLiteral("Hi");
    bool noticed = false;
    late->onNotice = [&noticed](const FeedbackNotice &) { noticed = true; };
    auto first = late->submit(context, diagnostics);
    EXPECT_TRUE(late->submitting());
    // Returns without a request, as the first submit is still running.
    awaitTask(late->submit(context, diagnostics));
    // Deleting before the request has reached the server would test a different case from a late
    // answer.
    ASSERT_TRUE(server.waitForRequests(1));
    delete late;
    // The coroutine finishes after its controller is gone; it must end normally and call no
    // callback.
    awaitTask(std::move(first));
    EXPECT_FALSE(noticed);
    EXPECT_EQ(server.requests().size(), 1U);
}

TEST(FeedbackTypesTest, UnknownValuesReadOther)
{
    // A value outside the five types, such as "praise", gets the label "Other" instead of an
    // error.
    EXPECT_EQ(feedbackTypes().size(), 5U);
    EXPECT_EQ(feedbackTypeLabel(QStringLiteral("ui_confusing")), QStringLiteral("UI confusing"));
    EXPECT_EQ(feedbackTypeLabel(QStringLiteral("praise")), QStringLiteral("Other"));
}

} // namespace
} // namespace tavrolo::feedback
