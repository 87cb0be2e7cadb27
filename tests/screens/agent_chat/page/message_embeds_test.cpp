/*
 * Builds chat messages from text or structured blocks and checks which widgets, record cards,
 * questions and error cards appear. Widget configurations go into a shared registry that counts
 * how long messages hold them, and the tests follow both the views and that count through
 * rebuilds, reparenting and deletion. Message widgets find the registry in the process-wide
 * services, so the fixture puts it there before each test and removes it afterwards. Discarded
 * widgets may wait for a deferred delete, so the tests flush those deletions before counting
 * children.
 */
#include "chat_widget_fixtures.h"
#include "features/agent/tool_override_scope.h"
#include "features/agent_chat/agent_chat_provider.h"
#include "features/agent_chat/markdown_widget_registry.h"
#include "features/agent_chat/service/agent_chat_service.h"
#include "screens/agent_chat/page/agent_message_widget.h"
#include "screens/agent_chat/page/embedded_content.h"
#include "screens/agent_chat/page/entity_embed_card.h"
#include "screens/agent_chat/page/question_prompt_widget.h"
#include "screens/agent_chat/page/rendered_widget_container.h"
#include "support/fake_agent.h"
#include "tests/screens/agent_chat/ui/message_parts_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tavrolo::agent_chat {
namespace {

class MessageEmbedsTest : public testing::MessagePartsTest
{
protected:
    void SetUp() override
    {
        MessagePartsTest::SetUp();
        runtime::ServiceRegistry::instance().put<MarkdownWidgetRegistry>(m_registry);
    }

    void TearDown() override
    {
        runtime::ServiceRegistry::instance().remove<MarkdownWidgetRegistry>();
        MessagePartsTest::TearDown();
    }

    // Two answers with the same id stand for the same message at different moments. The streaming
    // flag and the status are set together so that they cannot disagree.
    static AgentMessage answer(const QString &id, const QString &text, bool streaming = false)
    {
        AgentMessage message = AgentMessage::assistant();
        message.id = id;
        message.content = text;
        message.isStreaming = streaming;
        message.status = streaming ? AgentMessageStatus::streaming : AgentMessageStatus::completed;
        return message;
    }

    // Counts the loads; every record is missing.
    AgentMessageWidget::Actions countingLoads()
    {
        return {.entityLoader = [this](AgentEntityEmbedMatch) -> QCoro::Task<EntityEmbedRecord> {
            ++m_loads;
            co_return EntityEmbedRecord{};
        }};
    }

    // Delivers only the pending deleteLater requests, for every object. Without it, replaced views
    // could still be found as children and would spoil the counts.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Searches all descendants, so the text of nested error cards is included.
    static QStringList labelTexts(const QWidget &view)
    {
        QStringList texts;
        for (const QLabel *label : view.findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }

    // Declared before the registry and therefore destroyed after it, because the registry's
    // callback appends to this list.
    std::vector<QString> m_dropped;
    // Built along with the fixture, before SetUp runs, so it relies on m_clock having been created
    // by the base class's construction.
    std::shared_ptr<MarkdownWidgetRegistry> m_registry = std::make_shared<MarkdownWidgetRegistry>(
        m_clock, [this](const QString &specId) { m_dropped.push_back(specId); });
    int m_loads = 0;
};

TEST_F(MessageEmbedsTest, FiftyRebuildsOfAStreamingWidgetKeepOneViewUntilTheMessageGoes)
{
    // The widget's JSON is complete from the start and the stream only adds words after it, so no
    // rebuild has a reason to change the chart.
    const QString embed =
        QStringLiteral("Your load:\n@@widget[load] ") + testing::chartWidgetJson();
    QString text = embed + QStringLiteral("\nand ");
    auto view = std::make_unique<AgentMessageWidget>(answer(QStringLiteral("a1"), text, true),
                                                     countingLoads());
    // Remembered so that the check after the loop can tell a kept view from an equal new one.
    const auto *first = view->findChild<RenderedWidgetContainer *>();
    ASSERT_NE(first, nullptr);
    for (int delta = 0; delta < 50; ++delta) {
        text += QStringLiteral("more ");
        // Moves the test clock 9 ms for each delta, 450 ms over the 50 rounds, without really
        // waiting.
        m_clock->advance(std::chrono::milliseconds(9));
        view->sync(answer(QStringLiteral("a1"), text, true));
        settle();
    }
    const auto containers = view->findChildren<RenderedWidgetContainer *>();
    ASSERT_EQ(containers.size(), 1);
    EXPECT_EQ(containers.front(), first);
    EXPECT_EQ(m_registry->size(), 1U);
    EXPECT_TRUE(m_dropped.empty());

    // Another message names the widget by its id alone while the first still shows it.
    AgentMessageWidget byId(answer(QStringLiteral("a2"), QStringLiteral("Again: @@widget[load]")),
                            countingLoads());
    EXPECT_EQ(byId.findChildren<RenderedWidgetContainer *>().size(), 1);

    // The message that carried the configuration goes while the one that only names the id still
    // exists. The entry is dropped all the same, so a mention by id does not keep it alive.
    view.reset();
    ASSERT_EQ(m_dropped.size(), 1U);
    // The registry's key begins with the widget id but is not the bare id, so only the prefix is
    // compared.
    EXPECT_TRUE(m_dropped.front().startsWith(QStringLiteral("load_")));
    EXPECT_EQ(m_registry->size(), 0U);

    // Same text as the second message, but the configuration is gone by now, so the id leads
    // nowhere and an error card takes the chart's place.
    AgentMessageWidget later(answer(QStringLiteral("a3"), QStringLiteral("Again: @@widget[load]")),
                             countingLoads());
    EXPECT_TRUE(later.findChildren<RenderedWidgetContainer *>().isEmpty());
    const QStringList texts = labelTexts(later);
    EXPECT_TRUE(texts.contains(QStringLiteral("Widget Parse Error: load")))
        << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Widget not found")));
}

TEST_F(MessageEmbedsTest, OneMessageShownByTwoChatsGetsAWidgetViewInEach)
{
    const AgentMessage message = answer(
        QStringLiteral("a1"), QStringLiteral("@@widget[load] ") + testing::chartWidgetJson());
    // Both widgets show the same message id, so they share one registry entry, while each needs
    // its own view because a QWidget can have only one parent.
    auto first = std::make_unique<AgentMessageWidget>(message, countingLoads());
    AgentMessageWidget second(message, countingLoads());
    auto *inFirst = first->findChild<RenderedWidgetContainer *>();
    auto *inSecond = second.findChild<RenderedWidgetContainer *>();
    ASSERT_NE(inFirst, nullptr);
    ASSERT_NE(inSecond, nullptr);
    EXPECT_NE(inFirst, inSecond);
    EXPECT_EQ(m_registry->size(), 1U);

    // Both rebuild; each keeps its own view.
    first->sync(answer(QStringLiteral("a1"), message.content + QStringLiteral("\nmore")));
    second.sync(answer(QStringLiteral("a1"), message.content + QStringLiteral("\nmore")));
    settle();
    EXPECT_EQ(first->findChild<RenderedWidgetContainer *>(), inFirst);
    EXPECT_EQ(second.findChildren<RenderedWidgetContainer *>().size(), 1);

    // The entry has to survive the first chat's closing, since the second still holds it. Only the
    // last holder's departure may drop it.
    first.reset();
    settle();
    EXPECT_EQ(second.findChildren<RenderedWidgetContainer *>().size(), 1);
    EXPECT_EQ(m_registry->size(), 1U);
    EXPECT_TRUE(m_dropped.empty());
}

TEST_F(MessageEmbedsTest, EachBrokenEmbedShowsItsCardAndTheRestOfTheAnswerStays)
{
    // 1100 * 1024 = 1126400 characters of title, just above 1 MiB, which is 1048576 bytes.
    const QString huge = QStringLiteral(R"({"version":2,"title":")") + QString(1100 * 1024, u'x')
                         + QStringLiteral(R"("})");
    // Builds well-formed JSON with 70 objects inside one another: 70 openings, the value 1, then
    // 70 closing braces. Its syntax therefore gives no reason to refuse it.
    QString deep;
    for (int level = 0; level < 70; ++level)
        deep += QStringLiteral(R"({"a":)");
    deep += u'1';
    for (int level = 0; level < 70; ++level)
        deep += u'}';

    // The first three rows are refused while the configuration is read and share the general
    // heading. The last is read but has nothing to draw, so its heading names the widget. An empty
    // detailStart means the detail text is not checked.
    const struct
    {
        const char *name;
        QString json;
        QString heading;
        QString detailStart;
    } cases[] = {
        {"version 3",
         QStringLiteral(R"({"version":3,"title":"T"})"),
         QStringLiteral("Embedded Content Error"),
         QStringLiteral("Embedded content error: Invalid JSON configuration: ")},
        {"over 1 MiB",
         huge,
         QStringLiteral("Embedded Content Error"),
         QStringLiteral("Embedded content error: Invalid JSON configuration: ")},
        {"70 levels deep",
         deep,
         QStringLiteral("Embedded Content Error"),
         QStringLiteral("Embedded content error: Invalid JSON configuration: ")},
        {"no data or presentation of its own",
         QStringLiteral(R"({"version":2,"title":"T","legacyField":1})"),
         QStringLiteral("Widget Error: w"),
         QString()},
    };

    for (const auto &row : cases) {
        AgentMessageWidget view(
            answer(QStringLiteral("m"),
                   QStringLiteral("Before\n@@widget[w] ") + row.json + QStringLiteral("\nAfter")),
            countingLoads());
        const QStringList texts = labelTexts(view);
        EXPECT_TRUE(texts.contains(row.heading))
            << row.name << ": " << texts.join(u'|').toStdString();
        if (!row.detailStart.isEmpty()) {
            EXPECT_TRUE(std::ranges::any_of(texts, [&](const QString &text) {
                return text.startsWith(row.detailStart);
            })) << row.name;
        }
        EXPECT_TRUE(view.findChildren<RenderedWidgetContainer *>().isEmpty()) << row.name;
        // The two pieces are the text before and after the embed. A count of 2 shows that the
        // broken JSON was cut out whole and did not swallow the following line.
        EXPECT_EQ(view.findChildren<QWidget *>(QStringLiteral("message_markdown")).size(), 2)
            << row.name;
        // A refused configuration must not leave an entry behind.
        EXPECT_EQ(m_registry->size(), 0U) << row.name;
    }
}

TEST_F(MessageEmbedsTest, AChatThatHidesWidgetsKeepsItsRecordCardsAndQuestions)
{
    QWidget chat;
    RenderedWidgetActionsConfig hiding;
    // Switches off only embedded widgets; the record card and the question in the same text must
    // still appear.
    hiding.hideEmbeddedWidgets = true;
    new AgentChatProvider(std::make_shared<AgentChatStateNotifier>(m_clock),
                          QStringLiteral("editor_chat"),
                          nullptr,
                          hiding,
                          &chat);
    AgentMessage message =
        answer(QStringLiteral("m"),
               QStringLiteral("@@widget[w] ") + testing::chartWidgetJson()
                   + QStringLiteral("\n@@sleep[2024-02-01|oura]\n@@question[Why?]"));
    // With no blocks, the view is built from the message's text, which is where the three embeds
    // are.
    message.assistantContentBlocks = {};
    auto *view = new AgentMessageWidget(message, countingLoads(), &chat);
    settle();
    EXPECT_TRUE(view->findChildren<RenderedWidgetContainer *>().isEmpty());
    EXPECT_EQ(view->findChildren<AgentEntityEmbedCard *>().size(), 1);
    EXPECT_EQ(view->findChildren<QuestionPromptWidget *>().size(), 1);
    // A hidden widget is not registered at all, as opposed to being registered and kept out of
    // sight.
    EXPECT_EQ(m_registry->size(), 0U);

    // Structured widget blocks vanish there as well.
    AgentMessage blocks = answer(QStringLiteral("b"), QString());
    blocks.assistantContentBlocks = {
        AssistantWidgetContentBlock{.widgetId = QStringLiteral("w"),
                                    .widgetConfig = testing::chartWidgetConfig()},
        AssistantTextContentBlock{.text = QStringLiteral("Done.")}};
    auto *blockView = new AgentMessageWidget(blocks, countingLoads(), &chat);
    EXPECT_TRUE(blockView->findChildren<RenderedWidgetContainer *>().isEmpty());
    EXPECT_EQ(m_registry->size(), 0U);

    // A view made before the list puts it into the chat follows the chat once it is there.
    auto *later = new AgentMessageWidget(message, countingLoads());
    EXPECT_EQ(later->findChildren<RenderedWidgetContainer *>().size(), 1);
    // Moving the view under the chat makes it rebuild with the chat's setting; settle then clears
    // away the old container.
    later->setParent(&chat);
    settle();
    EXPECT_TRUE(later->findChildren<RenderedWidgetContainer *>().isEmpty());
    EXPECT_EQ(later->findChildren<AgentEntityEmbedCard *>().size(), 1);
    EXPECT_EQ(m_registry->size(), 1U) << "held until the view goes";
    // Deleted by hand, ahead of its parent, so that the release of the registry entry can be seen
    // within the test.
    delete later;
    EXPECT_EQ(m_registry->size(), 0U);
}

TEST_F(MessageEmbedsTest, StructuredBlocksShowTheirWidgetsAndAnEmptyOneIsNotFound)
{
    // When a message has blocks they replace its plain content, so this text must not turn up in
    // any label.
    AgentMessage blocks = answer(QStringLiteral("b"), QStringLiteral("plain content not shown"));
    // The ghost block has an empty configuration and no earlier message supplied one under that
    // id, so it becomes a "Widget Not Found" card while its neighbours are shown as usual.
    blocks.assistantContentBlocks = {
        AssistantTextContentBlock{.text = QStringLiteral("Here it is.")},
        AssistantWidgetContentBlock{.widgetId = QStringLiteral("w"),
                                    .widgetConfig = testing::chartWidgetConfig()},
        AssistantWidgetContentBlock{.widgetId = QStringLiteral("ghost"), .widgetConfig = {}},
        AssistantQuestionPromptContentBlock{
            .promptId = QStringLiteral("q1"),
            .model = {
                .text = QStringLiteral("Compare with last year?"), .prompt = {}, .style = {}}}};
    AgentMessageWidget view(blocks, countingLoads());
    EXPECT_EQ(view.findChildren<RenderedWidgetContainer *>().size(), 1);
    EXPECT_EQ(view.findChildren<QuestionPromptWidget *>().size(), 1);
    const QStringList texts = labelTexts(view);
    EXPECT_TRUE(texts.contains(QStringLiteral("Widget Not Found")));
    EXPECT_FALSE(texts.contains(QStringLiteral("plain content not shown")));
    // Only the block with a configuration is counted; the ghost adds no entry.
    EXPECT_EQ(m_registry->size(), 1U);
}

// A code run's chart reaches the message as a block over its own rows; the model may not write
// such rows into its text.
TEST_F(MessageEmbedsTest, AChartOverItsOwnRowsShowsAsABlockButNotAsAnEmbedInTheText)
{
    // The same chart JSON goes in twice, first as a block and then typed into the text. Only the
    // route differs, so the different outcomes come from the route and not from the data.
    AgentMessage block = answer(QStringLiteral("run"), QString());
    block.assistantContentBlocks = {AssistantWidgetContentBlock{
        .widgetId = QStringLiteral("run-chart"),
        .widgetConfig = widget_spec::Json::parse(testing::inlineChartWidgetJson().toStdString())}};
    AgentMessageWidget shown(block, countingLoads());
    EXPECT_EQ(shown.findChildren<RenderedWidgetContainer *>().size(), 1)
        << labelTexts(shown).join(u'|').toStdString();

    AgentMessageWidget written(
        answer(QStringLiteral("text"),
               QStringLiteral("@@widget[typed] ") + testing::inlineChartWidgetJson()),
        countingLoads());
    EXPECT_TRUE(written.findChildren<RenderedWidgetContainer *>().isEmpty());
    // The heading names the id used in the text, so the reader can tell which embed was refused.
    EXPECT_TRUE(labelTexts(written).contains(QStringLiteral("Widget Error: typed")))
        << labelTexts(written).join(u'|').toStdString();
}

TEST_F(MessageEmbedsTest, RebuildsKeepTheRecordCardsLoadAndAQuestionTapFillsTheComposer)
{
    std::vector<QString> prompts;
    // Drives the embed builder directly, without a message widget around it, so that the steps of
    // a rebuild can be called one by one.
    MessageEmbeds embeds({.registry = m_registry,
                          .holder = this,
                          .messageId = QStringLiteral("m"),
                          .actionsConfig = {},
                          .onQuestion = [&](const QString &prompt) { prompts.push_back(prompt); },
                          .loader = countingLoads().entityLoader});
    // The question has a label, a display text and a prompt that all differ, so the final check
    // can tell which of them a tap hands over.
    const QString text = QStringLiteral(
        "Last night @@sleep[2024-02-01|oura] and @@question[More?] {\"display\":\"Tell me more\","
        "\"prompt\":\"Explain my sleep of 2024-02-01\"}");
    QWidget holder;
    auto *layout = new QVBoxLayout(&holder);
    // Null on the first pass, when deleting it does nothing, and cleared by Qt whenever the widget
    // it points to is destroyed.
    QPointer<QWidget> shown;
    for (int build = 0; build < 3; ++build) {
        // The order matters: beginBuild comes before the old content is deleted, and endBuild
        // after the new content is in place. Within that frame the record card carries over, so
        // three builds end with one card and one load.
        embeds.beginBuild();
        delete shown.data();
        shown = embeds.buildContentWithEmbeddedContent(text);
        layout->addWidget(shown);
        embeds.endBuild();
    }
    // Lets the single load finish, so the card's subtitle is the final one and not the loading
    // text.
    tavrolo::testing::runFor(10);
    EXPECT_EQ(m_loads, 1);
    ASSERT_EQ(holder.findChildren<AgentEntityEmbedCard *>().size(), 1);
    EXPECT_EQ(holder.findChild<AgentEntityEmbedCard *>()->summary().subtitle,
              QStringLiteral("2024-02-01 · No data available"));

    // Shown at a real size so that the question is laid out and the click at (5, 5) falls inside
    // it.
    holder.resize(600, 400);
    holder.show();
    auto *question = holder.findChild<QuestionPromptWidget *>();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(prompts, std::vector<QString>{QStringLiteral("Explain my sleep of 2024-02-01")});
}

TEST_F(MessageEmbedsTest, AQuestionTapPutsItsPromptIntoTheChatsComposerUnsent)
{
    // A local registry with a fake agent, so the chat service can be built without a real model
    // behind it.
    runtime::ServiceRegistry services;
    services.put<agent::Agent>(std::make_shared<tavrolo::testing::FakeAgent>());
    services.put<agent::AgentToolOverrideScope>(
        std::make_shared<agent::OwnerScopedToolOverrides>());
    auto notifier = std::make_shared<AgentChatStateNotifier>(m_clock);
    auto chatService = std::make_shared<AgentChatService>(notifier, services);
    QStringList drafted;
    // Stands in for the composer: text meant for the input field lands in drafted, where the test
    // can read it.
    chatService->setInputHook(
        ComposerInputHook{.owner = this,
                          .injectText = [&](const QString &text) { drafted << text; },
                          .setDraftText = {}});
    QWidget chat;
    new AgentChatProvider(notifier, QStringLiteral("main_chat"), chatService, {}, &chat);
    // The actions given here carry only a loader and no question handler, so the tap has to reach
    // the composer through the chat that the view is placed in.
    auto *view = new AgentMessageWidget(
        answer(QStringLiteral("m"),
               QStringLiteral("Done. @@question[Why?] {\"prompt\":\"Why was my HRV low?\"}")),
        countingLoads(),
        &chat);
    chat.resize(600, 400);
    chat.show();
    settle();
    auto *question = view->findChild<QuestionPromptWidget *>();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(drafted, QStringList{QStringLiteral("Why was my HRV low?")});
    // Sending would have started a conversation, so its absence shows that the prompt was only put
    // into the composer.
    EXPECT_FALSE(notifier->state().currentConversation.has_value()) << "nothing was sent";
}

} // namespace
} // namespace tavrolo::agent_chat
