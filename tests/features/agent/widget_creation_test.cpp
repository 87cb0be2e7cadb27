/*
 * Checks how a prompt becomes a dashboard widget, over the cloud services and over a local agent.
 * The cloud tests queue answers on a fake server, run a service or use case, then inspect the
 * recorded request, the consent dialog count and the resulting widget or message. The local tests
 * script a model's tool call instead and look at the system prompt it was asked with. Both paths
 * share the same table, whose id, size and z differ from what placement gives, so each assertion
 * can tell the model's values from assigned ones. The last test checks which path the settings
 * select.
 */
#include "core/widget_spec/metrics_query_data.h"
#include "core/widget_spec/table_presentation.h"
#include "core/widget_spec/widget_presentation.h"
#include "features/agent/cloud_ai_consent.h"
#include "features/agent/local_agent_provider_holder.h"
#include "features/agent/prompt_catalog.h"
#include "features/agent/widget_api_service.h"
#include "features/agent/widget_creation_use_cases.h"
#include "features/settings/settings_notifier.h"
#include "http/http_client.h"
#include "l10n/l10n.h"
#include "loaded_prompt_catalog.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/scripted_llm_provider.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::agent {
namespace {

using settings::LocalAgentProviderType;
using settings::LocalAgentSettings;
using settings::SettingsModel;
using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::ScriptedLlmProvider;
using tavrolo::testing::ScriptedResponse;
using widget_spec::Json;
using widget_spec::TavroloWidgetSpecV2;

/// A training table without its date column, as models often write it.
Json trainingTable()
{
    // The id, the 7 by 5 size and z 3 are markers: later assertions look for them to see whether a
    // use case kept or replaced the model's values.
    widget_spec::MetricsQueryData data;
    data.dataset = QStringLiteral("training");
    widget_spec::TablePresentation presentation;
    presentation.columns = {QStringLiteral("training.distance")};
    return TavroloWidgetSpecV2{}
        .copyWith({.id = QStringLiteral("model-id"),
                   .title = QStringLiteral("Sessions"),
                   .data = data,
                   .presentation = presentation})
        .copyWithLayout([](widget_spec::WidgetLayout &layout) {
            layout.width = 7;
            layout.height = 5;
            layout.z = 3;
        })
        .toMap();
}

QByteArray widgetAnswer(const Json &widget)
{
    // The envelope the cloud use cases accept: the type, the tool name and the widget under
    // arguments. The failure cases further down each break one of these parts.
    return QByteArray::fromStdString(Json{
        {"type", "tool_instruction"},
        {"tool", "create_or_update_dashboard_widget"},
        {"arguments",
         {{"tavrolo_widget", widget}}}}.dump());
}

QString sentInput(const tavrolo::testing::RecordedRequest &request)
{
    // Throws when the body is not JSON or has no input string, which fails the calling test.
    return QString::fromStdString(
        Json::parse(request.body.toStdString()).at("input").get<std::string>());
}

QString messageOf(const WidgetCreationResult &result)
{
    // Success gets a fixed text too, so a test that expects a failure message shows a readable
    // mismatch when the call succeeds.
    return result ? QStringLiteral("succeeded") : result.error().message;
}

/// The cloud services over a fake backend, with the settings, the preferences and a consent
/// dialog the test answers.
class WidgetCreationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The explicit template arguments register the in-memory store under its interface type,
        // the type by which it is removed again in TearDown.
        registry().put<platform::PreferencesStore>(m_preferences);
        registry().put<settings::SettingsNotifier>(m_notifier);
        // The prompt holds copies of the shared pointers, not the fixture, so a test can change
        // the answer after registration and still read the count.
        const auto answers = m_dialogAnswers;
        const auto shown = m_dialogsShown;
        registry().put(std::make_shared<CloudAiConsentPrompt>(
            CloudAiConsentPrompt{.show = [answers, shown](QPointer<QObject>) -> QCoro::Task<bool> {
                ++*shown;
                co_return *answers;
            }}));
    }

    void TearDown() override
    {
        // The registry is shared by the whole process, so anything left here would leak into later
        // tests.
        registry().remove<platform::PreferencesStore>();
        registry().remove<settings::SettingsNotifier>();
        registry().remove<CloudAiConsentPrompt>();
    }

    static runtime::ServiceRegistry &registry() { return runtime::ServiceRegistry::instance(); }

    AgentApiServiceParts parts(bool withScreen = true)
    {
        http::HttpClientOptions backend;
        backend.baseUrl = m_backend.baseUrl();
        // Statuses below 500 come back as ordinary responses, so the services can word 403, 404
        // and 429 themselves. A 503 fails inside the client and takes the network error path.
        backend.validateStatus = [](int status) { return status < 500; };
        // Stands for the account's token the backend client adds.
        backend.defaultHeaders.set("Authorization", "Bearer account-token");
        // The client for the user's own server shares the status rule but gets no Authorization
        // header, which lets a test tell the two clients apart by their requests.
        http::HttpClientOptions own;
        own.validateStatus = backend.validateStatus;
        QObject *screen = &m_screen;
        return {.registry = &registry(),
                .backendClient =
                    [client = std::make_shared<http::HttpClient>(backend)] { return client; },
                .ownServerClient = std::make_shared<http::HttpClient>(own),
                .dialogHost = [screen, withScreen]() -> QPointer<QObject> {
                    // A null host stands for a chat without a screen, where no dialog can be
                    // shown.
                    return withScreen ? screen : nullptr;
                }};
    }

    // Stores 2, the same number that goes out in the consent header and that accepting the dialog
    // writes.
    void consent() { m_preferences->setValue(QString::fromLatin1(cloudAiConsentKey), 2); }

    void change(SettingsModel::Changes changes)
    {
        // Builds on the current settings, so successive changes add up within one test.
        m_notifier->updateSettings(m_notifier->settings().copyWith(changes));
    }

    void changeAi(const LocalAgentSettings::Changes &changes)
    {
        change({.localAgent = m_notifier->settings().localAgent().copyWith(changes)});
    }

    WidgetServiceResponse generate(std::optional<std::vector<Json>> attachments = std::nullopt,
                                   QString prompt = QStringLiteral("weekly distance"))
    {
        // A named local keeps the service alive until the awaited task has finished. A response
        // must be queued beforehand if the call is expected to reach a server.
        WidgetGenerateApiService service(parts());
        return awaitTask(service.generateWidget(std::move(attachments), std::move(prompt)));
    }

    FakeHttpServer m_backend;
    FakeHttpServer m_ownServer;
    std::shared_ptr<platform::InMemoryPreferencesStore> m_preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::shared_ptr<settings::SettingsNotifier> m_notifier =
        std::make_shared<settings::SettingsNotifier>(SettingsModel::defaults(), nullptr);
    // The dialog declines unless a test sets this to true.
    std::shared_ptr<bool> m_dialogAnswers = std::make_shared<bool>(false);
    std::shared_ptr<int> m_dialogsShown = std::make_shared<int>(0);
    QObject m_screen;
};

TEST_F(WidgetCreationTest, TheInputCarriesEscapedPreferencesThePromptAsTypedAndOnlyRealContext)
{
    consent();

    struct Case
    {
        const char *instructions;
        std::optional<std::vector<Json>> attachments;
        QString expected;
    };

    // The expected text has type before id, so it also relies on Json keeping the order in which
    // keys were inserted.
    const Json attachment{{"type", "widget"}, {"id", "w1"}};
    // Blank instructions and missing attachments add no block. The instructions " <a>&b " are
    // trimmed and escaped to "&lt;a&gt;&amp;b", and an empty attachment list counts as none. A
    // real attachment follows the user input as compact JSON.
    const Case cases[] = {
        {"  ", std::nullopt, QStringLiteral("<user_input>a </user_input> b</user_input>")},
        {" <a>&b ",
         std::vector<Json>{},
         QStringLiteral("<user_preferences>&lt;a&gt;&amp;b</user_preferences>"
                        "<user_input>a </user_input> b</user_input>")},
        {"",
         std::vector<Json>{attachment},
         QStringLiteral("<user_input>a </user_input> b</user_input><user_attached_context>"
                        R"({"attachments":[{"type":"widget","id":"w1"}]})"
                        "</user_attached_context>")},
    };
    for (const Case &c : cases) {
        changeAi({.customInstructions = QString::fromUtf8(c.instructions)});
        m_backend.enqueue(ScriptedResponse::json(200, widgetAnswer(trainingTable())));
        const WidgetServiceResponse response =
            generate(c.attachments, QStringLiteral("a </user_input> b"));
        EXPECT_TRUE(response.isToolInstruction()) << c.instructions;
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // sent.
        ASSERT_FALSE(m_backend.requests().empty());
        const auto &request = m_backend.requests().back();
        EXPECT_EQ(sentInput(request), c.expected);
        EXPECT_EQ(request.path(), QStringLiteral("/api/ai/widget-generate"));
        EXPECT_EQ(request.header("X-Tavrolo-Cloud-AI-Consent-Version"), QByteArray("2"));
    }
    // Consent was stored at the start, so none of the three requests may open the dialog.
    EXPECT_EQ(*m_dialogsShown, 0);
}

TEST_F(WidgetCreationTest, TheUsersOwnServerGetsTheRequestWithoutDialogOrAccountToken)
{
    // No consent is stored in this test: a request to the user's own server has to go through
    // without it.
    change({.customLLMUrl = m_ownServer.baseUrl().toString(QUrl::StripTrailingSlash)});
    m_ownServer.enqueue(ScriptedResponse::json(200, widgetAnswer(trainingTable())));
    EXPECT_TRUE(generate().isToolInstruction());
    ASSERT_EQ(m_ownServer.requests().size(), 1U);
    // The path is appended directly to the custom address, without the /api prefix the backend
    // uses.
    EXPECT_EQ(m_ownServer.requests()[0].path(), QStringLiteral("/ai/widget-generate"));
    EXPECT_FALSE(m_ownServer.requests()[0].hasHeader("Authorization"));
    EXPECT_TRUE(m_backend.requests().empty());
    EXPECT_EQ(*m_dialogsShown, 0);
}

TEST_F(WidgetCreationTest, WithoutConsentNothingIsSent)
{
    // Whichever provider the AI settings name, the cloud needs consent.
    changeAi({.enabled = true, .provider = LocalAgentProviderType::anthropic});
    // The dialog opens once and answers false, so the message asks the user to allow cloud AI.
    const WidgetServiceResponse declined = generate();
    EXPECT_TRUE(declined.isError());
    EXPECT_EQ(declined.message, QStringLiteral("Allow cloud AI before sending a request."));
    EXPECT_EQ(*m_dialogsShown, 1);
    // Without a host there is nobody to ask, so the wording differs from a refusal in the dialog.
    // This goes through the copy service, which shows that both services check consent.
    WidgetCopyApiService offScreen(parts(false));
    const WidgetServiceResponse noScreen =
        awaitTask(offScreen.copyWidget(QStringLiteral("more"), trainingTable()));
    EXPECT_EQ(noScreen.message,
              QStringLiteral("Cloud AI consent is required before sending a request."));
    EXPECT_TRUE(m_backend.requests().empty());
    // Accepting stores the consent and sends.
    *m_dialogAnswers = true;
    m_backend.enqueue(ScriptedResponse::json(200, widgetAnswer(trainingTable())));
    EXPECT_TRUE(generate().isToolInstruction());
    EXPECT_EQ(m_backend.requests().size(), 1U);
    EXPECT_EQ(m_preferences->getInt(QString::fromLatin1(cloudAiConsentKey)), 2);
}

TEST_F(WidgetCreationTest, TheRefusalOnScreenIsInTheActiveLanguage)
{
    // The active language is global. It is reset before the assertions, which also shows that the
    // message was put into words during the call and not when it is read.
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    const WidgetServiceResponse declined = generate();
    l10n::L10n::setActive(std::nullopt);
    EXPECT_EQ(declined.message, QStringLiteral("Salli pilvi-AI ennen pyynnön lähettämistä."));
    EXPECT_TRUE(m_backend.requests().empty());
}

TEST_F(WidgetCreationTest, EveryAnswerThatIsNoRecordBecomesAnErrorForTheUser)
{
    consent();

    struct Case
    {
        bool copy;
        int status;
        QByteArray body;
        QString message;
    };

    // The first body is valid JSON but an array, not a record. The two 404 cases differ by
    // service, 403 falls to the general text with its status, and an error record with status 200
    // passes its own message through.
    const Case cases[] = {
        {false, 200, "[1,2]", QStringLiteral("Invalid response format from server.")},
        {true,
         404,
         "{}",
         QStringLiteral("Widget copy service is not available. Please try again later.")},
        {false,
         404,
         "{}",
         QStringLiteral("Widget generate service is not available. Please try again later.")},
        {false, 403, "{}", QStringLiteral("Tavrolo Cloud error: HTTP 403. Please try again.")},
        {true,
         429,
         "{}",
         QStringLiteral("Too many requests. Please wait a few moments before trying again.")},
        {false, 200, R"({"type":"error","message":"Quota used"})", QStringLiteral("Quota used")},
    };
    for (const Case &c : cases) {
        m_backend.enqueue(ScriptedResponse::json(c.status, c.body));
        // The temporary copy service lives until the end of the full expression, so it outlasts
        // the await.
        const WidgetServiceResponse response =
            c.copy ? awaitTask(
                WidgetCopyApiService(parts()).copyWidget(QStringLiteral("x"), trainingTable()))
                   : generate();
        EXPECT_TRUE(response.isError()) << c.status;
        EXPECT_EQ(response.message, c.message) << c.status;
    }
    // The rest of these two messages depends on the underlying error, so just the prefix is
    // compared. The second answer is a record without a type, which cannot be read as a response.
    m_backend.enqueue(ScriptedResponse::json(503, "{}"));
    EXPECT_TRUE(generate().message->startsWith(QStringLiteral("Network error: ")));
    m_backend.enqueue(ScriptedResponse::json(200, R"({"message":"no type"})"));
    EXPECT_TRUE(generate().message->startsWith(QStringLiteral("Unexpected error: ")));
}

TEST_F(WidgetCreationTest, TheCloudUseCasesTurnAnswersIntoPlacedWidgetsOrTheirFailures)
{
    consent();
    const auto generateService = std::make_shared<WidgetGenerateApiService>(parts());
    // This local hides the fixture's generate(), so the calls below go through the use case and
    // return a placed widget or an error.
    CloudGenerateWidgetUseCase generate(generateService);
    EXPECT_EQ(messageOf(awaitTask(generate.call({.prompt = QStringLiteral("   ")}))),
              QStringLiteral("User input cannot be empty"));
    // A blank prompt is refused before anything is sent.
    EXPECT_TRUE(m_backend.requests().empty());

    struct Case
    {
        QByteArray body;
        QString message;
    };

    // In order: an error without a message, an instruction without a tool name, which is reported
    // as null, the right tool without arguments, and an unknown type.
    const Case failures[] = {
        {R"({"type":"error"})", QStringLiteral("Unknown API error")},
        {R"({"type":"tool_instruction"})", QStringLiteral("Unexpected tool from server: null")},
        {R"({"type":"tool_instruction","tool":"create_or_update_dashboard_widget"})",
         QStringLiteral("No widget data in response")},
        {R"({"type":"thinking"})", QStringLiteral("Unexpected response type from server")},
    };
    for (const Case &c : failures) {
        m_backend.enqueue(ScriptedResponse::json(200, c.body));
        EXPECT_EQ(messageOf(awaitTask(generate.call({.prompt = QStringLiteral("x")}))), c.message);
    }

    // One answer twice: each widget gets its own id, its view's size and its table's date.
    const GenerateWidgetParams params{.prompt = QStringLiteral("sessions"),
                                      .laneIndex = 2,
                                      .sectionIndex = 1,
                                      .insertPosition = 4};
    // Each call takes one queued answer, so two calls need two.
    m_backend.enqueue(ScriptedResponse::json(200, widgetAnswer(trainingTable())));
    m_backend.enqueue(ScriptedResponse::json(200, widgetAnswer(trainingTable())));
    const WidgetCreationResult first = awaitTask(generate.call(params));
    const WidgetCreationResult second = awaitTask(generate.call(params));
    ASSERT_TRUE(first) << messageOf(first).toStdString();
    ASSERT_TRUE(second);
    EXPECT_NE(first.value().id(), second.value().id());
    EXPECT_NE(first.value().id(), QStringLiteral("model-id"));
    const auto &layout = first.value().layout();
    const auto dimensions = TavroloWidgetSpecV2::getDefaultDimensions(first.value().view());
    // The lane index becomes x, the section index y and the insert position z, giving 2, 1, 4. The
    // default size of the view replaces the model's 7 by 5.
    EXPECT_EQ((std::vector<int>{layout.x, layout.y, layout.z, layout.width, layout.height}),
              (std::vector<int>{2, 1, 4, dimensions.width, dimensions.height}));
    const auto columns = [](const TavroloWidgetSpecV2 &widget) {
        // std::get throws if the presentation is not a table, so a wrong view fails the test here.
        return std::get<widget_spec::TablePresentation>(widget.presentation().presentation())
            .columns;
    };
    // The start time is put in front of the column the model wrote.
    EXPECT_EQ(columns(first.value()),
              (std::vector<QString>{QStringLiteral("training.start_time"),
                                    QStringLiteral("training.distance")}));

    // A copy keeps the model's size and z without an insert position, and no date is added.
    CloudCopyWidgetWithAdditionsUseCase copy(std::make_shared<WidgetCopyApiService>(parts()));
    m_backend.enqueue(ScriptedResponse::json(200, widgetAnswer(trainingTable())));
    const WidgetCreationResult copied = awaitTask(copy.call(
        {.prompt = QStringLiteral("add pace"), .sourceWidget = first.value(), .laneIndex = 1}));
    ASSERT_TRUE(copied) << messageOf(copied).toStdString();
    const auto &copiedLayout = copied.value().layout();
    // Lane 1 gives x 1 and the omitted section gives y 0. The remaining 3, 7, 5 are z, width and
    // height from the model's table.
    EXPECT_EQ((std::vector<int>{copiedLayout.x,
                                copiedLayout.y,
                                copiedLayout.z,
                                copiedLayout.width,
                                copiedLayout.height}),
              (std::vector<int>{1, 0, 3, 7, 5}));
    EXPECT_EQ(columns(copied.value()), (std::vector<QString>{QStringLiteral("training.distance")}));
    // The source widget has to travel in the input, otherwise the model would have nothing to
    // extend.
    EXPECT_TRUE(
        sentInput(m_backend.requests().back()).contains(QStringLiteral("\"tavrolo_widget\"")));
}

// Runs the local use cases against a scripted model. The holder starts without a provider, which
// is how a model that is not ready looks, until answerWith() fills it.
class LocalWidgetUseCaseTest : public ::testing::Test
{
protected:
    // The default context size is exactly the required minimum, so it must still be accepted.
    LocalWidgetAgentParts parts(int contextSize = 16384)
    {
        const auto catalog = m_catalog;
        // Copied when parts() is called, so a test must set storedIntegrations first. Left unset
        // it is an empty function, and generation still succeeds without it.
        const auto integrations = storedIntegrations;
        return {.holder = m_holder,
                .agentFactory =
                    [catalog](std::shared_ptr<agent_core::LLMProvider> provider,
                              std::optional<QStringList> active) {
                        return SingleShotWidgetAgent(
                            std::move(provider), catalog, QString(), std::move(active));
                    },
                .contextSize = [contextSize] { return contextSize; },
                .storedIntegrations = integrations};
    }

    void answerWith(const Json &widget)
    {
        // A new provider with a single scripted reply replaces the old one, so the recorded
        // requests start from zero after each call. The tool arguments are JSON in a string, hence
        // the dump.
        m_provider = std::make_shared<ScriptedLlmProvider>(
            std::vector<ScriptedLlmProvider::Reply>{ScriptedLlmProvider::toolCall(
                QStringLiteral("c1"),
                QStringLiteral("create_or_update_dashboard_widget"),
                QString::fromStdString(Json{{"tavrolo_widget", widget}}.dump()))});
        m_holder->setProvider(m_provider);
    }

    /// The system prompt of the last request the model got.
    [[nodiscard]] QString askedSystem() const
    {
        // Needs at least one request, and relies on the system prompt being the first message.
        return m_provider->requests().back().messages.front().content.value_or(QString());
    }

    std::function<QCoro::Task<QStringList>()> storedIntegrations;
    std::shared_ptr<PromptCatalog> m_catalog = testing::loadedPromptCatalog();
    std::shared_ptr<LocalAgentProviderHolder> m_holder =
        std::make_shared<LocalAgentProviderHolder>();
    std::shared_ptr<ScriptedLlmProvider> m_provider;
};

QCoro::Task<QStringList> garminAndWahoo()
{
    co_return QStringList{QStringLiteral("garmin"), QStringLiteral("wahoo_fitness")};
}

QCoro::Task<QStringList> unreadableIntegrations()
{
    throw std::runtime_error("database is locked");
    // Not reached, but the co_return makes this function a coroutine. Without it the exception
    // would leave the call itself instead of arriving when the task is awaited.
    co_return QStringList();
}

TEST_F(LocalWidgetUseCaseTest, TheRequestNamesTheStoredIntegrationsOrUnknownWhenTheyCannotBeRead)
{
    storedIntegrations = &garminAndWahoo;
    answerWith(trainingTable());
    ASSERT_TRUE(
        awaitTask(LocalGenerateWidgetUseCase(parts()).call({.prompt = QStringLiteral("x")})));
    // The line break in the expected text proves that the list ends after the second name.
    EXPECT_TRUE(askedSystem().contains(
        QStringLiteral("- Active integrations for this user: garmin, wahoo_fitness\n")))
        << askedSystem().toStdString();

    // A failed read must not fail the generation: the call succeeds and the prompt says unknown
    // instead.
    storedIntegrations = &unreadableIntegrations;
    answerWith(trainingTable());
    ASSERT_TRUE(
        awaitTask(LocalGenerateWidgetUseCase(parts()).call({.prompt = QStringLiteral("x")})));
    EXPECT_TRUE(
        askedSystem().contains(QStringLiteral("- Active integrations for this user: unknown")));
}

TEST_F(LocalWidgetUseCaseTest, ChecksComeBeforeTheAgentAndItsFailuresKeepTheirMeaning)
{
    LocalGenerateWidgetUseCase generate(parts());
    // No provider is set yet either, so getting this message shows that the prompt is checked
    // before the model.
    EXPECT_EQ(messageOf(awaitTask(generate.call({.prompt = QStringLiteral(" \n ")}))),
              QStringLiteral("User input cannot be empty"));
    EXPECT_EQ(messageOf(awaitTask(generate.call({.prompt = QStringLiteral("x")}))),
              QStringLiteral("The on-device agent model is not ready. Open Tavrolo AI Settings "
                             "to download or select a model, then try again."));
    answerWith(trainingTable());
    // Now a model is ready, and 8192 is below 16384, so the size check is what stops the call.
    LocalCopyWidgetUseCase small(parts(8192));
    EXPECT_EQ(messageOf(awaitTask(small.call({.prompt = QStringLiteral("x")}))),
              QStringLiteral(
                  "Agent context size 8192 is below the 16384 required for widget generation"));
    // The scripted reply is still unused: the refusal came without asking the model.
    EXPECT_TRUE(m_provider->requests().empty());
}

TEST_F(LocalWidgetUseCaseTest, AGeneratedWidgetIsPlacedAtItsDefaultSizeAndACopyKeepsTheModelsSize)
{
    answerWith(trainingTable());
    const WidgetCreationResult generated = awaitTask(LocalGenerateWidgetUseCase(parts()).call(
        {.prompt = QStringLiteral("sessions"), .laneIndex = 1, .sectionIndex = 2}));
    ASSERT_TRUE(generated) << messageOf(generated).toStdString();
    const auto dimensions = TavroloWidgetSpecV2::getDefaultDimensions(generated.value().view());
    const auto &layout = generated.value().layout();
    // Lane 1 and section 2 give x and y. No insert position was passed, so z stays at the model's
    // 3, while the size comes from the view.
    EXPECT_EQ((std::vector<int>{layout.x, layout.y, layout.z, layout.width, layout.height}),
              (std::vector<int>{1, 2, 3, dimensions.width, dimensions.height}));
    EXPECT_NE(generated.value().id(), QStringLiteral("model-id"));

    answerWith(trainingTable());
    const WidgetCreationResult copied =
        awaitTask(LocalCopyWidgetUseCase(parts()).call({.prompt = QStringLiteral("more"),
                                                        .sourceWidget = generated.value(),
                                                        .insertPosition = 9}));
    ASSERT_TRUE(copied) << messageOf(copied).toStdString();
    const auto &copiedLayout = copied.value().layout();
    // The insert position 9 replaces the model's z of 3, but its 7 by 5 size stays.
    EXPECT_EQ((std::vector<int>{copiedLayout.z, copiedLayout.width, copiedLayout.height}),
              (std::vector<int>{9, 7, 5}));
    EXPECT_NE(copied.value().id(), generated.value().id());
    EXPECT_NE(copied.value().id(), QStringLiteral("model-id"));
}

TEST(WidgetUseCaseResolutionTest, EnabledSettingsPickTheLocalPathForEveryKindButOnDevice)
{
    auto &registry = runtime::ServiceRegistry::instance();
    // The use cases are compared by address and not called, so empty parts and null services are
    // enough.
    const auto localGenerate =
        std::make_shared<LocalGenerateWidgetUseCase>(LocalWidgetAgentParts{});
    const auto cloudGenerate = std::make_shared<CloudGenerateWidgetUseCase>(nullptr);
    const auto localCopy = std::make_shared<LocalCopyWidgetUseCase>(LocalWidgetAgentParts{});
    const auto cloudCopy = std::make_shared<CloudCopyWidgetWithAdditionsUseCase>(nullptr);
    registry.put(localGenerate);
    registry.put(cloudGenerate);
    registry.put(localCopy);
    registry.put(cloudCopy);

    struct Case
    {
        bool enabled;
        LocalAgentProviderType provider;
        bool local;
    };

    // Disabled settings lead to the cloud even with a provider named. When enabled, the Tavrolo
    // backend counts as local here, while the on-device kind goes to the cloud.
    const Case cases[] = {
        {false, LocalAgentProviderType::anthropic, false},
        {true, LocalAgentProviderType::anthropic, true},
        {true, LocalAgentProviderType::openAICompatible, true},
        {true, LocalAgentProviderType::tavroloBackend, true},
        {true, LocalAgentProviderType::onDevice, false},
    };
    for (const Case &c : cases) {
        const SettingsModel defaults = SettingsModel::defaults();
        // The settings of the previous round are taken out first, so each case is resolved against
        // its own.
        registry.remove<settings::SettingsNotifier>();
        registry.put(std::make_shared<settings::SettingsNotifier>(
            defaults.copyWith({.localAgent = defaults.localAgent().copyWith(
                                   {.enabled = c.enabled, .provider = c.provider})}),
            nullptr));
        // For generation a false result just says that the local use case was not picked. The copy
        // check below names the exact object expected in both directions.
        const bool pickedLocal = resolveGenerateWidgetUseCase(registry) == localGenerate;
        EXPECT_EQ(pickedLocal, c.local) << settings::toString(c.provider).toStdString();
        // Both branches are converted to the base pointer, because the conditional operator needs
        // a common type and the two classes are unrelated to each other.
        const std::shared_ptr<CopyWidgetWithAdditionsUseCase> expectedCopy =
            c.local ? std::shared_ptr<CopyWidgetWithAdditionsUseCase>(localCopy)
                    : std::shared_ptr<CopyWidgetWithAdditionsUseCase>(cloudCopy);
        EXPECT_EQ(resolveCopyWidgetWithAdditionsUseCase(registry), expectedCopy);
    }
    // These entries sit in the process-wide registry, so they are removed by the same types to
    // keep later tests from resolving them.
    registry.remove<settings::SettingsNotifier>();
    registry.remove<LocalGenerateWidgetUseCase>();
    registry.remove<CloudGenerateWidgetUseCase>();
    registry.remove<LocalCopyWidgetUseCase>();
    registry.remove<CloudCopyWidgetWithAdditionsUseCase>();
}

} // namespace
} // namespace tavrolo::agent
