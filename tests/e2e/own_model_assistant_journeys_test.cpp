// The assistant with a model server of the user's own, driven as a new user drives it: signed
// out, in a build that names no sign-in server, the chats ask for a model and lead to Settings →
// AI, where the user saves a scripted server on 127.0.0.1; then the conversation runs against it
// (a read tool's result going back to the model, an approval card, chat history, a server that
// stops mid-answer, a restart), on the OpenAI wire and on the Anthropic wire.
#include "data/database/tavrolo_database.h"
#include "features/agent_chat/chat_history_provider.h"
#include "features/settings/settings_notifier.h"
#include "features/settings/tavrolo_directories.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "screens/agent_chat/ui/chat_history_dropdown.h"
#include "screens/agent_chat/ui/streaming_text_block.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/fixtures.h"
#include "support/llm_preset.h"
#include "support/loopback_sign_in.h"
#include "tests/e2e/agent_chat_steps.h"
#include "tests/e2e/agent_tool_steps.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/recorded_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <optional>

// A namespace of its own: the unity build puts other journey files beside this one.
namespace tavrolo::e2e::own_model {
namespace {

using namespace std::chrono_literals;
using settings::LocalAgentProviderType;
using tavrolo::testing::AnthropicStreamBuilder;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::OpenAiStreamBuilder;
using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;
using Json = nlohmann::ordered_json;

/// The second ride: a Wahoo ELEMNT's recording, imported beside the Garmin one.
const QString secondRide =
    QStringLiteral("python-fitparse/2019-02-17-062644-ELEMNT-297E-195-0.fit");
const QString modelName = QStringLiteral("scripted-coach-7b");
const QString templateTitle = QStringLiteral("Own-model tempo ride");

runtime::ServiceRegistry &registry()
{
    return runtime::ServiceRegistry::instance();
}

/// An answer streamed in small pieces, as a model writes it.
ScriptedResponse streamed(const QByteArray &events)
{
    ScriptedResponse response;
    response.headers = {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}};
    response.bodyPieces = ScriptedResponse::piecesOf(events, 24);
    response.pieceInterval = 15ms;
    response.framing = tavrolo::testing::BodyFraming::chunked;
    return response;
}

/// A model server of the user's own on 127.0.0.1: it lists its models under "/v1/models" and
/// answers each chat request ("/v1/chat/completions" or "/v1/messages") with the next scripted
/// turn, which reads the request as a model reads its conversation.
class OwnModelServer final
{
public:
    using Turn = std::function<ScriptedResponse(const Json &request)>;

    OwnModelServer()
    {
        server.setHandler([this](const RecordedRequest &request) { return answer(request); });
    }

    /// The next chat request's answer.
    void then(Turn turn) { m_turns.push_back(std::move(turn)); }

    /// The next chat request's answer: the text, on the OpenAI wire.
    void thenSays(const QString &text)
    {
        then([text](const Json &) {
            return streamed(OpenAiStreamBuilder().text(text).done().bytes());
        });
    }

    /// The next chat request's answer: one call of the tool, on the OpenAI wire.
    void thenCalls(const QString &id, const QString &tool, const QString &arguments)
    {
        then([=](const Json &) {
            return streamed(OpenAiStreamBuilder().toolCall(0, id, tool, arguments).done().bytes());
        });
    }

    [[nodiscard]] QString root() const { return server.baseUrl().toString(); }

    /// The bodies of the chat requests, in order.
    [[nodiscard]] std::vector<Json> chats() const
    {
        std::vector<Json> bodies;
        for (const RecordedRequest &request : server.requests())
            if (isChat(request))
                bodies.push_back(Json::parse(request.body.toStdString(), nullptr, false));
        return bodies;
    }

    [[nodiscard]] std::size_t turnsLeft() const { return m_turns.size(); }

    FakeHttpServer server;

private:
    static bool isChat(const RecordedRequest &request)
    {
        return request.path().endsWith(QLatin1String("/chat/completions"))
               || request.path().endsWith(QLatin1String("/v1/messages"));
    }

    ScriptedResponse answer(const RecordedRequest &request)
    {
        if (request.path() == QLatin1String("/v1/models"))
            return ScriptedResponse::json(
                200,
                QByteArray(R"({"object":"list","data":[{"id":"embed-small"},{"id":")")
                    + modelName.toUtf8() + R"("}]})");
        if (!isChat(request) || m_turns.empty())
            return ScriptedResponse::json(404, R"({"error":{"message":"not scripted"}})");
        Turn next = std::move(m_turns.front());
        m_turns.pop_front();
        return next(Json::parse(request.body.toStdString(), nullptr, false));
    }

    std::deque<Turn> m_turns;
};

/// The text, on the Anthropic wire: streamed when the request asks for a stream, else the whole
/// message at once (the connection test asks so).
ScriptedResponse anthropicSays(const QString &text, const Json &request)
{
    if (!request.value("stream", false)) {
        const Json message{
            {"id", "msg_own_model"},
            {"type", "message"},
            {"role", "assistant"},
            {"model", modelName.toStdString()},
            {"content", Json::array({{{"type", "text"}, {"text", text.toStdString()}}})},
            {"stop_reason", "end_turn"},
            {"usage", {{"input_tokens", 12}, {"output_tokens", 2}}}};
        return ScriptedResponse::json(200, QByteArray::fromStdString(message.dump()));
    }
    return streamed(AnthropicStreamBuilder()
                        .messageStart(12)
                        .textBlock(0, text)
                        .messageDelta(6)
                        .messageStop()
                        .bytes());
}

/// The cells of one line of a tool result's row text: comma-separated, a cell holding a comma
/// or a quote written as a JSON string.
QStringList rowTextCells(const QString &line)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted && c == u'\\' && i + 1 < line.size()) {
            cell += line.at(++i);
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells << cell;
    return cells;
}

/// The "total_distance" figures of a tool result as the model reads it, in each form the
/// application hands a result in: the rows themselves, the row text a longer list becomes
/// ("rows[9]{id,type,total_distance}:" and a line per row), or the least and greatest of the
/// statistics a list too long for the context becomes.
void collectDistances(const Json &value, std::vector<double> &found)
{
    if (value.is_array()) {
        for (const Json &item : value)
            collectDistances(item, found);
        return;
    }
    if (value.is_object()) {
        for (const auto &[key, item] : value.items()) {
            if (key == "total_distance" && item.is_number())
                found.push_back(item.get<double>());
            else if (key == "total_distance" && item.is_object())
                for (const char *bound : {"min", "max"})
                    if (item.contains(bound) && item[bound].is_number())
                        found.push_back(item[bound].get<double>());
            collectDistances(item, found);
        }
        return;
    }
    if (!value.is_string())
        return;
    const QString text = QString::fromStdString(value.get<std::string>());
    // A tool message's content is the result written as JSON: a value, or the row text quoted.
    const Json parsed = Json::parse(text.toStdString(), nullptr, false);
    if (parsed.is_structured() || parsed.is_string()) {
        collectDistances(parsed, found);
        return;
    }
    static const QRegularExpression table(
        QStringLiteral(R"(\w+\[\d+\]\{([^}]*)\}:((?:\n  [^\n]*)*))"));
    for (auto it = table.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype column =
            match.captured(1).split(u',').indexOf(QStringLiteral("total_distance"));
        if (column < 0)
            continue;
        for (const QString &line : match.captured(2).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList cells = rowTextCells(line.trimmed());
            bool number = false;
            const double distance = column < cells.size() ? cells[column].toDouble(&number) : 0;
            if (number)
                found.push_back(distance);
        }
    }
}

/// The distances in metres that the tool results a request hands back to the model carry as a
/// query's "total_distance" (an OpenAI "tool" message, an Anthropic "tool_result" block).
std::vector<double> distancesIn(const Json &request)
{
    std::vector<double> found;
    if (!request.contains("messages") || !request["messages"].is_array())
        return found;
    for (const Json &message : request["messages"]) {
        if (!message.is_object() || !message.contains("content"))
            continue;
        const Json &content = message["content"];
        if (message.value("role", std::string()) == "tool")
            collectDistances(content, found);
        else if (content.is_array())
            for (const Json &block : content)
                if (block.is_object() && block.value("type", std::string()) == "tool_result"
                    && block.contains("content"))
                    collectDistances(block["content"], found);
    }
    return found;
}

/// "Your longest ride was 26.4 km.": the answer a model writes from the tool result it got.
QString longestRideAnswer(const Json &request)
{
    const std::vector<double> distances = distancesIn(request);
    if (distances.empty())
        return QStringLiteral("I found no rides.");
    const double longest = *std::ranges::max_element(distances);
    return QStringLiteral("Your longest ride was %1 km.").arg(longest / 1000.0, 0, 'f', 1);
}

/// The longest stored training session's distance in metres; none without sessions.
std::optional<double> longestStoredDistance()
{
    const auto rows =
        tavrolo::testing::awaitTask(registry().find<database::TavroloDatabase>()->customSelect(
            QStringLiteral("SELECT MAX(total_distance) AS longest FROM training_sessions")));
    if (rows.empty())
        return std::nullopt;
    const auto value = rows.front().value(QStringLiteral("longest"));
    if (const auto *real = std::get_if<double>(&value))
        return *real;
    return std::nullopt;
}

/// The recorded ride moved to the day, imported through the palette as a user imports it.
bool importedRide(const QString &fixture, QDate day, const QString &name)
{
    const QString path = recordedFitMovedTo(fixture, day, homeFolder() + u'/' + name);
    const bool stored = importNewSession(path);
    dismissOverlays();
    return stored;
}

/// The new chat page of the palette's "Ask Tavrolo AI", as a user runs it: the question typed
/// into the palette, which the chat sends; or with nothing typed, the row clicked.
QWidget *askFromThePalette(const QString &question = {})
{
    const QList<QWidget *> before = visibleWidgets(QStringLiteral("agent_chat_page"));
    const QString ask = QStringLiteral("Ask Tavrolo AI");
    if (question.isEmpty()) {
        const qsizetype row = paletteRows().indexOf(ask);
        if (row < 0 || !runPaletteRow(static_cast<int>(row)))
            return nullptr;
    } else if (!runPaletteCommand(ask, question)) {
        return nullptr;
    }
    QWidget *page = nullptr;
    waitUntil([&] {
        for (QWidget *shown : visibleWidgets(QStringLiteral("agent_chat_page")))
            if (!before.contains(shown))
                page = shown;
        return page != nullptr;
    });
    return page;
}

bool composerShown(QWidget *page)
{
    auto *field = page->findChild<QWidget *>(QStringLiteral("agent_chat_input_field"));
    return field && field->isVisible() && field->isEnabled();
}

const settings::LocalAgentSettings &storedAi()
{
    return registry().find<settings::SettingsNotifier>()->settings().localAgent();
}

/// The message widget of the conversation's last message, shown.
QWidget *lastMessageWidget(QWidget *page)
{
    const auto session = sessionOf(page);
    if (!session || !session->state().currentConversation
        || session->state().currentConversation->messages().empty())
        return nullptr;
    const QString id = session->state().currentConversation->messages().back()->id;
    return visibleChild(page, QStringLiteral("agent_message_") + id);
}

/// The texts shown below `root`: its labels and buttons, and the markdown its messages are
/// written in (streamed or loaded).
QStringList shownTexts(QWidget *root)
{
    QStringList texts = visibleTexts(root);
    for (const auto *block : root->findChildren<agent_chat::StreamingTextBlock *>())
        if (block->isVisible())
            texts << block->shownText();
    return texts;
}

/// Whether one of the texts shown below `root` holds the text.
bool showsInMessages(QWidget *root, const QString &text)
{
    const QStringList texts = shownTexts(root);
    return std::ranges::any_of(texts,
                               [&text](const QString &shown) { return shown.contains(text); });
}

/// The visible button of the conversation's last message that reads so: the card the model
/// asked last, not an answered one above it.
QWidget *lastMessageButton(QWidget *page, const QString &text)
{
    QWidget *last = lastMessageWidget(page);
    return last ? visibleButton(text, last) : nullptr;
}

bool storesTemplate(const QString &title)
{
    const agent::AgentToolResult listed =
        callRegisteredTool("list_training_templates", agent::ToolMap::object());
    return listed.success
           && std::ranges::any_of(listed.data["templates"], [&title](const agent::ToolMap &shown) {
                  return shown["title"] == agent::ToolMap(title.toStdString());
              });
}

/// The visible history entry titled so below `root`.
QWidget *historyEntry(QWidget *root, const QString &title)
{
    for (const char *name : {"history-entry", "history-entry-open"})
        for (QWidget *entry : root->findChildren<QWidget *>(QString::fromLatin1(name)))
            if (entry->isVisible() && entry->accessibleName() == title)
                return entry;
    return nullptr;
}

agent_chat::RecentChatsPopupContent *openRecentChats(QWidget *page)
{
    QWidget *button = visibleChild(page->window(), QStringLiteral("chat-history-button"));
    if (!button)
        return nullptr;
    click(button);
    return qobject_cast<agent_chat::RecentChatsPopupContent *>(
        waitForWidget(QStringLiteral("recent-chats-popup")));
}

/// The form's control named so, scrolled into the settings' view first, as a user scrolls to it
/// (a press on what the dialog's scroll hides would land outside the dialog and close it).
QWidget *inView(const QString &objectName)
{
    QWidget *control = waitForWidget(objectName);
    if (control)
        scrollIntoView(control);
    return control;
}

/// A journey of a new user of this build: no sign-in server, signed out, the provider the
/// maker's cloud (the start of a fresh home); the AI settings found come back at the end.
class OwnModelJourney : public ThemedJourney
{
protected:
    void SetUp() override
    {
        ThemedJourney::SetUp();
        m_noSignInServer.emplace();
        m_startsBefore = RunningApp::starts();
        m_found = registry().find<settings::SettingsNotifier>()->settings();
        ASSERT_TRUE(storeAi(settings::LocalAgentSettings{}));
        forgetCloudAi();
    }

    void TearDown() override
    {
        ThemedJourney::TearDown();
        if (m_found)
            storeAi(m_found->localAgent());
        m_noSignInServer.reset();
        // A start without a sign-in server built a window without sign-in: the next journey
        // meets the application as a start of this build makes it.
        if (RunningApp::starts() != m_startsBefore)
            RunningApp::restart();
    }

    static bool storeAi(const settings::LocalAgentSettings &ai)
    {
        const auto notifier = registry().find<settings::SettingsNotifier>();
        (void)tavrolo::testing::awaitTask(
            notifier->saveSettings(notifier->settings().copyWith({.localAgent = ai}), nullptr));
        return notifier->settings().localAgent().provider == ai.provider;
    }

    /// From a chat that shows "Set up a model": its button, then in Settings → AI the user's own
    /// server of the wire at `baseUrl`, its model picked from the server's list (OpenAI wire) or
    /// typed (Anthropic wire), the connection tested and saved, the settings closed. An empty
    /// text when all went so, else the step that failed.
    /// `conversation`: the model's turns after the test's, queued before the save (a question
    /// that waited in the chat goes as soon as the model is saved).
    [[nodiscard]] std::string
    saveServerFromTheChat(QWidget *page,
                          LocalAgentProviderType wire,
                          const QString &baseUrl,
                          std::vector<OwnModelServer::Turn> conversation = {})
    {
        QWidget *button = visibleChild(page, QStringLiteral("model_set_up_button"));
        if (!button)
            return "no \"Set up a model\" in the chat: " + describeVisible(page);
        click(button);
        QWidget *form = waitForWidget(QStringLiteral("agent-settings-form"));
        if (!form || !visibleWidget(QStringLiteral("settingsAiPage")))
            return std::string("Settings → AI did not open: ") + describeVisible();
        // On the own-provider tab: nothing says the user must sign in.
        if (!waitForWidget(QStringLiteral("agent-provider")))
            return std::string("the form is not on its own-provider tab: ") + describeVisible(form);
        if (showsText(form, QStringLiteral("You are not signed in. Sign in to use Tavrolo Cloud.")))
            return std::string("the own-provider tab speaks of signing in");
        waitForStillScreen();
        shoot(QStringLiteral("own_model_settings_opened"));
        if (!chooseFromDropdown(inView(QStringLiteral("agent-provider")), QStringLiteral("Custom")))
            return "no \"Custom\" provider";
        QWidget *wireControl = inView(QStringLiteral("agent-wire-format"));
        const bool anthropic = wire == LocalAgentProviderType::anthropic;
        if (!wireControl
            || !clickSegment(wireControl,
                             anthropic ? QStringLiteral("Anthropic") : QStringLiteral("OpenAI")))
            return std::string("no wire format choice");
        typeInto(inView(QStringLiteral("agent-base-url")), baseUrl);
        if (anthropic) {
            typeInto(inView(QStringLiteral("agent-model")), modelName);
        } else {
            // The model the server lists, picked from the form's list of them.
            QWidget *refresh = inView(QStringLiteral("agent-refresh-models"));
            if (!refresh)
                return "no \"Refresh available models\"";
            click(refresh);
            QWidget *models = inView(QStringLiteral("agent-available-models"));
            if (!models || !chooseFromDropdown(models, modelName)) {
                shoot(QStringLiteral("own_model_settings_no_models"));
                return std::string("the server's models are not offered: ") + describeVisible();
            }
            waitForStillScreen();
            shoot(QStringLiteral("own_model_settings_models"));
        }
        // "Test Connection" asks for one short answer, as the user checks the address.
        if (anthropic)
            m_model.then(
                [](const Json &request) { return anthropicSays(QStringLiteral("OK"), request); });
        else
            m_model.thenSays(QStringLiteral("OK"));
        QWidget *test = inView(QStringLiteral("agent-test-connection"));
        if (!test)
            return "no \"Test Connection\"";
        click(test);
        if (!waitForWidget(QStringLiteral("agent-test-passed")))
            return std::string("the connection test did not pass: ") + describeVisible(form);
        for (OwnModelServer::Turn &turn : conversation)
            m_model.then(std::move(turn));
        const NoticeRecorder notices;
        QWidget *save = inView(QStringLiteral("agent-save"));
        if (!save)
            return std::string("no Save");
        click(save);
        if (!notices.waitFor(QStringLiteral("Agent settings saved successfully")))
            return std::string("no saved notice: ") + notices.notices().join(u'|').toStdString();
        if (!waitUntil(
                [&] { return storedAi().provider == wire && storedAi().baseUrl == baseUrl; }))
            return std::string("the settings do not hold the server");
        waitForStillScreen();
        shoot(anthropic ? QStringLiteral("own_model_settings_saved_anthropic")
                        : QStringLiteral("own_model_settings_saved"));
        dismissOverlays();
        if (!waitUntil([] { return !visibleWidget(QStringLiteral("agent-settings-form")); }))
            return std::string("the settings stayed open");
        return {};
    }

    OwnModelServer m_model;

private:
    std::optional<testing::WithoutSignInServer> m_noSignInServer;
    int m_startsBefore = 0;
    std::optional<settings::SettingsModel> m_found;
};

/// The read tool's call: the longest stored sessions' distances, which the model compares itself.
/// A few rows, so that the result reaches the model row by row whatever sessions journeys before
/// stored (eight or more rows go as a table, more than 25 as per-field figures).
const QString ridesQuery = QStringLiteral(
    R"({"sql":"SELECT id, type, total_distance FROM training_sessions ORDER BY total_distance DESC LIMIT 5"})");

QString tempoTemplateArguments()
{
    return QStringLiteral(R"({"title": "%1", "workoutType": "Cycling",
        "structure": [{"name": "Warm up", "intensityClass": "warmUp",
                       "length": {"unit": "minutes", "value": 5}},
                      {"name": "Tempo", "length": {"unit": "minutes", "value": 20}}]})")
        .arg(templateTitle);
}

/// The id of the stored template titled so; none when none is stored.
std::optional<agent::ToolMap> storedTemplateId(const QString &title)
{
    const agent::AgentToolResult listed =
        callRegisteredTool("list_training_templates", agent::ToolMap::object());
    if (!listed.success)
        return std::nullopt;
    for (const agent::ToolMap &shown : listed.data["templates"])
        if (shown["title"] == agent::ToolMap(title.toStdString()))
            return shown["id"];
    return std::nullopt;
}

/// The two rides of the journeys: the Garmin ride and the Wahoo one, each on a day of its own;
/// the longest stored distance in metres, none when they could not be stored.
std::optional<double> twoRidesStored()
{
    const QDate first = dayWithNoStoredSession(QDate::currentDate().addDays(-2));
    if (!importedRide(recordedRide, first, QStringLiteral("own-model-ride-1.fit")))
        return std::nullopt;
    const QDate second = dayWithNoStoredSession(first.addDays(-1));
    if (!importedRide(secondRide, second, QStringLiteral("own-model-ride-2.fit")))
        return std::nullopt;
    return longestStoredDistance();
}

QString kilometres(double metres)
{
    return QStringLiteral("Your longest ride was %1 km.").arg(metres / 1000.0, 0, 'f', 1);
}

/// Whether one of the request's "training.distance" figures is the stored one.
::testing::AssertionResult carriesDistance(const Json &request, double metres)
{
    const std::vector<double> found = distancesIn(request);
    if (std::ranges::any_of(found,
                            [metres](double value) { return std::abs(value - metres) < 0.5; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << request.dump().substr(0, 4000);
}

TEST_F(OwnModelJourney, ANewUserSetsUpTheirServerAndTheChatAnswersFromTheRidesAndAsksBeforeAWrite)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    TAVROLO_REQUIRE_FIXTURE(secondRide);
    const std::optional<double> longest = twoRidesStored();
    ASSERT_TRUE(longest.has_value()) << describeVisible();
    // On Home, whose widget composer is read below, whatever page the journey before left open.
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Home")));

    // Signed out, with the maker's cloud chosen: the question typed into the palette opens a chat
    // that asks for a model, not for a sign-in, and sends nothing yet.
    QWidget *page = askFromThePalette(QStringLiteral("What was my longest ride?"));
    ASSERT_NE(page, nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([page] {
        return visibleChild(page, QStringLiteral("agent_chat_set_up_prompt"));
    })) << describeVisible(page);
    EXPECT_TRUE(showsText(page,
                          QStringLiteral("The assistant needs a model to answer: connect your own "
                                         "model server.")));
    EXPECT_EQ(visibleChild(page, QStringLiteral("agent_chat_sign_in_prompt")), nullptr);
    EXPECT_FALSE(composerShown(page));
    // The home's widget composer asks for the model the same way.
    EXPECT_NE(visibleChild(RunningApp::instance().window(), QStringLiteral("model_set_up_prompt")),
              nullptr);
    shootBothThemes(QStringLiteral("own_model_set_up_prompt"));

    // Saved through the form; the question that waited goes at once. The longest ride: the read
    // tool runs at once and its result goes back with the next request.
    const std::size_t before = m_model.chats().size() + 1;
    const std::string failed = saveServerFromTheChat(
        page,
        LocalAgentProviderType::openAICompatible,
        m_model.root() + "/v1",
        {[](const Json &) {
             return streamed(OpenAiStreamBuilder()
                                 .toolCall(0,
                                           QStringLiteral("call_rides"),
                                           QStringLiteral("sqlite_query"),
                                           ridesQuery)
                                 .done()
                                 .bytes());
         },
         [](const Json &request) {
             return streamed(OpenAiStreamBuilder().text(longestRideAnswer(request)).done().bytes());
         }});
    ASSERT_TRUE(failed.empty()) << failed;
    ASSERT_TRUE(answered(page, kilometres(*longest))) << describeVisible(page);
    EXPECT_TRUE(composerShown(page));
    EXPECT_EQ(visibleChild(page, QStringLiteral("agent_chat_set_up_prompt")), nullptr);
    EXPECT_EQ(storedAi().model, modelName);
    std::vector<Json> chats = m_model.chats();
    ASSERT_EQ(chats.size(), before + 2);
    const Json &asked = chats[before];
    EXPECT_EQ(asked["model"], modelName.toStdString());
    EXPECT_EQ(askedText(asked), QStringLiteral("What was my longest ride?"));
    const Json &answeredWith = chats[before + 1];
    EXPECT_EQ(answeredWith["messages"].back()["role"], "tool");
    EXPECT_TRUE(carriesDistance(answeredWith, *longest));
    EXPECT_EQ(visibleWidget(QStringLiteral("tool_approval_card")), nullptr);
    EXPECT_TRUE(waitUntil([&] { return showsInMessages(page, kilometres(*longest)); }))
        << "the chat shown holds the answer: " << shownTexts(page).join(u'|').toStdString();
    waitForStillScreen();
    shootBothThemes(QStringLiteral("own_model_longest_ride"));
    // Read as the last shot holds it: the messages the theme rebuilt are on screen.
    EXPECT_TRUE(showsInMessages(page, QStringLiteral("What was my longest ride?")))
        << shownTexts(page).join(u'|').toStdString();
    EXPECT_TRUE(showsInMessages(page, kilometres(*longest)))
        << shownTexts(page).join(u'|').toStdString();

    // A second question in the same chat: the model reads the conversation so far.
    m_model.thenSays(QStringLiteral("The Wahoo ride was the shorter one."));
    ASSERT_TRUE(sendFromChatField(page, QStringLiteral("And which was the shorter one?")));
    ASSERT_TRUE(answered(page, QStringLiteral("The Wahoo ride was the shorter one.")))
        << describeVisible(page);
    const std::string history = m_model.chats().back()["messages"].dump();
    EXPECT_NE(history.find("What was my longest ride?"), std::string::npos);
    EXPECT_NE(history.find(kilometres(*longest).toStdString()), std::string::npos);

    // A template asks first: the card's "Not now" stores nothing, and the model reads so in the
    // conversation it gets next.
    m_model.thenCalls(QStringLiteral("call_tempo_1"),
                      QStringLiteral("create_training_template"),
                      tempoTemplateArguments());
    const std::size_t beforeTemplate = m_model.chats().size();
    ASSERT_TRUE(
        sendFromChatField(page, QStringLiteral("Make me a 20-minute tempo ride template.")));
    QWidget *deny = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (deny = lastMessageButton(page, QStringLiteral("Not now")));
    })) << describeVisible(page);
    EXPECT_NE(lastMessageButton(page, QStringLiteral("Create templates")), nullptr);
    waitForStillScreen();
    shootBothThemes(QStringLiteral("own_model_approval_card"));
    // The theme built the card again: its "Not now" now, as the last shot shows it.
    deny = lastMessageButton(page, QStringLiteral("Not now"));
    ASSERT_NE(deny, nullptr) << "the last shot shows the card: " << describeVisible(page);
    EXPECT_FALSE(storesTemplate(templateTitle)) << "nothing runs before the answer";
    click(deny);
    const QString declined = QStringLiteral(
        "Okay, I won't make that change. Let me know if you'd like to adjust the request.");
    ASSERT_TRUE(answered(page, declined)) << describeVisible(page);
    EXPECT_FALSE(storesTemplate(templateTitle));
    EXPECT_EQ(m_model.chats().size(), beforeTemplate + 1) << "the refusal runs nothing";

    // Asked again and approved: the template is stored and the model gets the tool's result.
    m_model.thenCalls(QStringLiteral("call_tempo_2"),
                      QStringLiteral("create_training_template"),
                      tempoTemplateArguments());
    m_model.thenSays(QStringLiteral("Your tempo template is saved."));
    ASSERT_TRUE(sendFromChatField(page, QStringLiteral("Please make it after all.")));
    ASSERT_TRUE(waitUntil([&] { return m_model.chats().size() > beforeTemplate + 1; }));
    const std::vector<Json> afterRefusal = m_model.chats();
    EXPECT_NE(afterRefusal[beforeTemplate + 1]["messages"].dump().find("I won't make that change"),
              std::string::npos)
        << "the model is told of the refusal";
    QWidget *approve = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (approve = lastMessageButton(page, QStringLiteral("Create templates"))) != nullptr;
    })) << describeVisible(page);
    click(approve);
    ASSERT_TRUE(answered(page, QStringLiteral("Your tempo template is saved.")))
        << describeVisible(page);
    const std::optional<agent::ToolMap> made = storedTemplateId(templateTitle);
    EXPECT_TRUE(made.has_value());
    const Json result = m_model.chats().back()["messages"].back();
    EXPECT_EQ(result["role"], "tool");
    EXPECT_NE(result.dump().find(templateTitle.toStdString()), std::string::npos) << result.dump();
    EXPECT_EQ(m_model.turnsLeft(), 0U);
    waitForStillScreen();
    shoot(QStringLiteral("own_model_template_approved"));
    if (made) {
        EXPECT_TRUE(
            callRegisteredTool("delete_training_template", {{"templateId", *made}}).success);
    }
}

/// The current conversation of the page: its id and title; empty while there is none.
std::pair<QString, QString> currentChat(QWidget *page)
{
    const auto session = sessionOf(page);
    if (!session || !session->state().currentConversation)
        return {};
    return {session->state().currentConversation->id(),
            session->state().currentConversation->title()};
}

QString chatFile(const QString &id)
{
    return QDir(settings::getTavroloSettingsDirectory(
                    *registry().find<platform::PreferencesStore>()))
        .filePath(QStringLiteral("chats/") + id + QStringLiteral(".json"));
}

TEST_F(OwnModelJourney, ChatsAreListedRetitledAndDeletedAndOutliveAServerThatStopsAndARestart)
{
    QWidget *page = askFromThePalette();
    ASSERT_NE(page, nullptr) << describeVisible();
    const std::string failed = saveServerFromTheChat(
        page, LocalAgentProviderType::openAICompatible, m_model.root() + "/v1");
    ASSERT_TRUE(failed.empty()) << failed;
    ASSERT_TRUE(waitUntil([page] { return composerShown(page); })) << describeVisible(page);

    // The first question names the chat: "New Chat" takes the question as its title. The
    // history lists every stored chat, other journeys' too: these titles are this journey's own.
    const QString rides = QStringLiteral("How often did I ride this week?");
    m_model.thenSays(QStringLiteral("You rode twice this week."));
    ASSERT_TRUE(sendFromChatField(page, rides));
    ASSERT_TRUE(answered(page, QStringLiteral("You rode twice this week.")))
        << describeVisible(page);
    const auto [firstId, firstTitle] = currentChat(page);
    EXPECT_EQ(firstTitle, rides);

    // A new chat from the header's recent chats, asked a question of its own.
    agent_chat::RecentChatsPopupContent *popup = openRecentChats(page);
    ASSERT_NE(popup, nullptr) << describeVisible();
    click(visibleChild(popup, QStringLiteral("recent-chats-new")));
    ASSERT_TRUE(waitUntil(
        [&] { return !currentChat(page).first.isEmpty() && currentChat(page).first != firstId; }));
    const QString sleep = QStringLiteral("How did I sleep this week?");
    m_model.thenSays(QStringLiteral("Your sleep was steady."));
    ASSERT_TRUE(sendFromChatField(page, sleep));
    ASSERT_TRUE(answered(page, QStringLiteral("Your sleep was steady."))) << describeVisible(page);
    const QString secondId = currentChat(page).first;
    EXPECT_EQ(m_model.chats().back()["messages"].dump().find("You rode twice"), std::string::npos)
        << "a new chat carries nothing of the first";

    popup = openRecentChats(page);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        const QStringList listed = popup->listedTitles();
        return listed.contains(rides) && listed.contains(sleep);
    })) << popup->listedTitles().join(u'|').toStdString();
    waitForStillScreen();
    shoot(QStringLiteral("own_model_history_both"));
    dismissOverlays();

    // The server stops in the middle of an answer: the chat says so in words and goes on. (With
    // tools offered, the model's text shows once its turn ends: the first pieces having gone out
    // is what the journey waits on.)
    const QByteArray begun =
        OpenAiStreamBuilder().text(QStringLiteral("Your month so far: ")).bytes();
    m_model.then([begun](const Json &) {
        ScriptedResponse started = streamed(begun);
        started.stallAfterPieces = true;
        return started;
    });
    const std::size_t before = m_model.chats().size();
    const int piecesBefore = m_model.server.bodyPiecesSent();
    const int begunPieces = int(ScriptedResponse::piecesOf(begun, 24).size());
    ASSERT_TRUE(sendFromChatField(page, QStringLiteral("Summarise my month.")));
    ASSERT_TRUE(waitUntil([&] { return m_model.chats().size() == before + 1; }));
    ASSERT_TRUE(
        waitUntil([&] { return m_model.server.bodyPiecesSent() >= piecesBefore + begunPieces; }));
    EXPECT_TRUE(sessionOf(page)->state().isLoading) << "the answer is still coming";
    m_model.server.closeConnections();
    const auto session = sessionOf(page);
    ASSERT_TRUE(waitUntil([&] { return !session->state().isLoading; }, 60s))
        << describeVisible(page);
    // The message that ends the turn, once shown: words, not an exception's name or the
    // half answer.
    QStringList said;
    QString words;
    const bool inWords = waitUntil([&] {
        QWidget *stopped = lastMessageWidget(page);
        said = stopped ? shownTexts(stopped) : QStringList();
        const auto found = std::ranges::find_if(said, [](const QString &text) {
            return text.count(u' ') >= 3 && !text.contains(QStringLiteral("Exception"))
                   && !text.contains(QStringLiteral("Your month so far"));
        });
        words = found == said.end() ? QString() : *found;
        return !words.isEmpty();
    });
    EXPECT_TRUE(inWords) << said.join(u'|').toStdString() << describeVisible(page);
    waitForStillScreen();
    shootBothThemes(QStringLiteral("own_model_server_stopped"));
    EXPECT_TRUE(!words.isEmpty() && showsInMessages(page, words))
        << "the last shot shows the words: " << shownTexts(page).join(u'|').toStdString();
    m_model.thenSays(QStringLiteral("Your month was steady."));
    ASSERT_TRUE(sendFromChatField(page, QStringLiteral("Try again: summarise my month.")))
        << describeVisible(page);
    ASSERT_TRUE(answered(page, QStringLiteral("Your month was steady."))) << describeVisible(page);

    // The second chat deleted from the history dialog, through its confirmation.
    popup = openRecentChats(page);
    ASSERT_NE(popup, nullptr);
    click(visibleChild(popup, QStringLiteral("recent-chats-view-all")));
    auto *dialog = qobject_cast<agent_chat::ChatHistoryDialogContent *>(
        waitForWidget(QStringLiteral("chat-history-dialog")));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    QWidget *entry = historyEntry(dialog, sleep);
    ASSERT_NE(entry, nullptr) << dialog->listedTitles().join(u'|').toStdString();
    click(visibleChild(entry, QStringLiteral("history-entry-delete")));
    QWidget *confirm = waitForWidget(QStringLiteral("dialog-destructive"));
    ASSERT_NE(confirm, nullptr) << describeVisible();
    click(confirm);
    ASSERT_TRUE(waitUntil([&] { return !dialog->listedTitles().contains(sleep); }));
    EXPECT_TRUE(dialog->listedTitles().contains(rides));
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(chatFile(secondId)); }))
        << "gone from the store";
    EXPECT_TRUE(QFileInfo::exists(chatFile(firstId)));
    shoot(QStringLiteral("own_model_history_deleted"));
    dismissOverlays();
    closeDetailWindows();

    // After a restart the chat opens at once with the saved server, and the kept chat is there.
    RunningApp::restart();
    page = askFromThePalette();
    ASSERT_NE(page, nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([page] { return composerShown(page); })) << describeVisible(page);
    EXPECT_EQ(visibleChild(page, QStringLiteral("agent_chat_set_up_prompt")), nullptr);
    popup = openRecentChats(page);
    ASSERT_NE(popup, nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([&] { return popup->listedTitles().contains(rides); }))
        << popup->listedTitles().join(u'|').toStdString() << " files: "
        << QDir(QFileInfo(chatFile(firstId)).path())
               .entryList(QDir::Files)
               .join(u'|')
               .toStdString();
    EXPECT_FALSE(popup->listedTitles().contains(sleep));
    QWidget *kept = historyEntry(popup, rides);
    ASSERT_NE(kept, nullptr);
    click(kept);
    ASSERT_TRUE(waitUntil([&] { return currentChat(page).first == firstId; }));
    ASSERT_TRUE(waitUntil([page] {
        return showsInMessages(page, QStringLiteral("You rode twice this week."));
    })) << shownTexts(page).join(u'|').toStdString();
    waitForStillScreen();
    shoot(QStringLiteral("own_model_after_restart"));
}

TEST_F(OwnModelJourney, TheAnthropicWireAnswersTheLongestRideFromTheToolsResult)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    ASSERT_TRUE(haveRideYesterday());
    const std::optional<double> longest = longestStoredDistance();
    ASSERT_TRUE(longest.has_value());

    QWidget *page = askFromThePalette();
    ASSERT_NE(page, nullptr) << describeVisible();
    const std::string failed =
        saveServerFromTheChat(page, LocalAgentProviderType::anthropic, m_model.root());
    ASSERT_TRUE(failed.empty()) << failed;
    ASSERT_TRUE(waitUntil([page] { return composerShown(page); })) << describeVisible(page);

    m_model.then([](const Json &) {
        return streamed(
            AnthropicStreamBuilder()
                .messageStart(40)
                .toolUseStart(0, QStringLiteral("toolu_rides"), QStringLiteral("sqlite_query"))
                .inputJson(0, ridesQuery)
                .blockStop(0)
                .messageDelta(12)
                .messageStop()
                .bytes());
    });
    m_model.then(
        [](const Json &request) { return anthropicSays(longestRideAnswer(request), request); });
    const std::size_t before = m_model.chats().size();
    ASSERT_TRUE(sendFromChatField(page, QStringLiteral("What was my longest ride?")));
    ASSERT_TRUE(answered(page, kilometres(*longest))) << describeVisible(page);
    const std::vector<Json> chats = m_model.chats();
    ASSERT_EQ(chats.size(), before + 2);
    EXPECT_EQ(chats[before]["model"], modelName.toStdString());
    const std::vector<RecordedRequest> sent =
        m_model.server.requestsTo(QStringLiteral("/v1/messages"));
    ASSERT_FALSE(sent.empty());
    EXPECT_FALSE(sent.back().hasHeader("x-api-key")) << "no key was given";
    const Json &withResult = chats[before + 1];
    EXPECT_NE(withResult["messages"].back().dump().find("tool_result"), std::string::npos)
        << withResult["messages"].back().dump();
    EXPECT_TRUE(carriesDistance(withResult, *longest));
    waitForStillScreen();
    shoot(QStringLiteral("own_model_anthropic_answer"));
}

} // namespace
} // namespace tavrolo::e2e::own_model
