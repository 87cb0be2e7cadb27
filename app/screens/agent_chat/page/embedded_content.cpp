/*
 * Turns the text or the content blocks of one message into a column of markdown, widgets,
 * questions and entity cards. A rebuild runs as beginBuild, then a build method, then endBuild:
 * the first takes reusable views out of the old body, the last deletes the entity cards the new
 * body did not ask for. Widgets are registered under message, place and config, and MessageEmbeds
 * holds those it placed, while entity cards are kept by their own key. An embed that fails becomes
 * an error card, and the rest of the message is still built.
 */
#include "screens/agent_chat/page/embedded_content.h"

#include "agent_core/text_tool_call_parser.h"
#include "common/json_member.h"
#include "features/agent/generated_widget_validation.h"
#include "features/agent/widget_chat_display.h"
#include "features/agent/widget_embed_parser.h"
#include "features/agent_chat/embed_cutter.h"
#include "features/agent_chat/rendered_widget_texts.h"
#include "logging/log_manager.h"
#include "screens/agent_chat/page/embed_error_cards.h"
#include "screens/agent_chat/page/question_prompt_widget.h"
#include "screens/agent_chat/page/rendered_widget_container.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "screens/agent_chat/ui/streaming_text_block.h"
#include "screens/home/dashboard_widget/tavrolo_widget_content.h"
#include "ui_kit/content_widgets/markdown_style_sheet.h"

#include <QVBoxLayout>

#include <exception>
#include <stdexcept>
#include <utility>

namespace tavrolo::agent_chat {

namespace {

// Places of the texts and blocks of one message never meet: each block has its own range.
constexpr int blockShift = 32;

// The block number fills the bits above the low 32. Block 2 with start 5 gives 2 * 4294967296 + 5
// = 8589934597, which no start in block 1 below 2^32 can reach. The cast must come before the
// shift, as shifting a 32-bit int by 32 is undefined.
qsizetype placeOf(int block, qsizetype start)
{
    return (static_cast<qsizetype>(block) << blockShift) + start;
}

QVBoxLayout *stackColumn(QWidget *owner, int spacing)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->setAlignment(Qt::AlignTop);
    return column;
}

QWidget *markdownBlock(const QString &text, bool streaming)
{
    auto *block = new StreamingTextBlock(
        text, streaming, content_widgets::createTavroloMarkdownStyleSheet(currentTheme().app));
    block->setObjectName(QStringLiteral("message_markdown"));
    return block;
}

QString diagnosticText(const widget_spec::Json &map)
{
    return agent_core::modelOutputForDiagnostics(QString::fromStdString(map.dump()));
}

// The separator keeps neighbouring parts from running together. The extra one at the end tells an
// empty integration from a missing one: with type 1 and reference r, a missing one ends after the
// second separator, an empty one after the third.
QString entityKey(const AgentEntityEmbedMatch &match)
{
    return QString::number(static_cast<int>(match.type)) + u'\x1f' + match.reference + u'\x1f'
           + match.integration.value_or(QString()) + (match.integration ? u"\x1f" : u"");
}

bool holdsInlineRows(const widget_spec::Json &map)
{
    const auto *data = common::jsonMember(map, "data");
    if (!data || !data->is_object())
        return false;
    const auto type = data->find("type");
    return type != data->end() && *type == "inlineDataset";
}

/// The checks and reading of a registered widget; throws with the text the error card shows.
widget_spec::TavroloWidgetSpecV2 readRegisteredWidget(widget_spec::Json &map, WidgetOrigin origin)
{
    // The order matters: the version is settled first, then the rules for generated widgets are
    // checked, and only then is the map read into a spec.
    const int version = agent::normalizeTavroloWidgetSpecVersionFromMap(map);
    if (version != widget_spec::TavroloWidgetSpecV2::version) {
        throw std::invalid_argument(
            QStringLiteral("Unsupported widget schema version. Expected TavroloWidgetSpecV2 with "
                           "version: 2, got %1.")
                .arg(version)
                .toStdString());
    }
    // Written into the caller's map, so the reading below, the config hash and the stored config
    // all see the same version value.
    map["version"] = widget_spec::TavroloWidgetSpecV2::version;
    // The rules of generated widgets keep the model from writing rows of its own; a block's
    // inline rows come from the application (a code run's chart), and reading checks them.
    const bool builtHere = origin == WidgetOrigin::contentBlock && holdsInlineRows(map);
    // Both conditions are needed: inline rows in the model's own text still go through validation,
    // and so does a content block without inline rows.
    const agent::WidgetValidation validation =
        builtHere ? agent::WidgetValidation{.valid = true, .error = {}}
                  : agent::validateGeneratedWidgetV2(map);
    if (!validation.valid) {
        throw std::invalid_argument((validation.error.isEmpty()
                                         ? QStringLiteral("Invalid widget payload")
                                         : validation.error)
                                        .toStdString());
    }
    auto read = widget_spec::TavroloWidgetSpecV2::fromMap(map);
    if (!read)
        throw std::invalid_argument(read.error().toString().toStdString());
    return std::move(read).value();
}

} // namespace

ChatRenderedWidget::ChatRenderedWidget(AgentRenderedWidget widget,
                                       widget_spec::TavroloWidgetSpecV2 spec,
                                       RenderedWidgetActionsConfig actionsConfig)
    : m_widget(std::move(widget))
    , m_spec(std::move(spec))
    , m_actionsConfig(std::move(actionsConfig))
{}

ChatRenderedWidget::~ChatRenderedWidget()
{
    // The view goes with this object even while it stands in a message body; Qt takes a deleted
    // child out of its parent.
    delete m_view.data();
}

// One view is kept, for one holder at a time. The same holder gets it back on each build; another
// holder asking meanwhile gets a fresh view that is not remembered here, because a widget can
// stand in just one place.
RenderedWidgetContainer *ChatRenderedWidget::viewFor(MarkdownWidgetRegistry::Holder holder)
{
    if (m_view && m_viewHolder != holder)
        return makeView(m_actionsConfig);
    if (!m_view)
        m_view = makeView(m_actionsConfig);
    m_viewHolder = holder;
    return m_view;
}

void ChatRenderedWidget::detachFrom(MarkdownWidgetRegistry::Holder holder)
{
    // Without a parent the view survives the deletion of the old body. The holder check keeps one
    // message from pulling the view out of another.
    if (m_view && m_viewHolder == holder)
        m_view->setParent(nullptr);
}

RenderedWidgetContainer *
ChatRenderedWidget::makeView(const RenderedWidgetActionsConfig &config) const
{
    // The height is taken from the spec as registered, not from the copy prepared for the chat;
    // without a height the content sizes itself.
    const std::optional<int> height = inlineWidgetHeight(m_spec.view());
    const widget_spec::TavroloWidgetSpecV2 shown =
        agent::prepareAgentWidgetSpecForChatDisplay(m_spec);
    auto *content = new home::TavroloWidgetContentV2(shown, false, m_spec.id());
    if (height)
        content->setFixedHeight(*height);
    return new RenderedWidgetContainer(m_widget, content, config, {.showAsCard = false});
}

MessageEmbeds::MessageEmbeds(Setup setup)
    : m_setup(std::move(setup))
{}

MessageEmbeds::~MessageEmbeds()
{
    release();
}

void MessageEmbeds::setActionsConfig(RenderedWidgetActionsConfig config)
{
    // Applies to what is built from now on; a ChatRenderedWidget made earlier keeps the config it
    // was given.
    m_setup.actionsConfig = std::move(config);
}

void MessageEmbeds::release()
{
    // The own references go first, so they no longer keep a widget alive when the registry lets go
    // of this holder.
    m_placed.clear();
    if (m_setup.registry)
        m_setup.registry->release(m_setup.holder);
}

// Must run while the old body still exists: deleting a parent deletes its children, and the kept
// views and cards would go with it.
void MessageEmbeds::beginBuild()
{
    // The views kept across builds leave the old body before it goes.
    for (const auto &placed : m_placed) {
        if (auto *rendered = dynamic_cast<ChatRenderedWidget *>(placed.get()))
            rendered->detachFrom(m_setup.holder);
    }
    // Drops only this object's references; unlike release(), it leaves the holder's registrations
    // in the registry.
    m_placed.clear();
    for (auto &[key, card] : m_cards) {
        if (card)
            card->setParent(nullptr);
    }
    m_usedCards.clear();
}

// Must follow the building, when m_usedCards names the cards in the new body. A card left over has
// had no parent since beginBuild, so nothing else would delete it.
void MessageEmbeds::endBuild()
{
    for (auto &[key, card] : m_cards) {
        if (card && !m_usedCards.contains(key))
            delete card.data();
    }
    m_cards = std::move(m_usedCards);
    // A moved-from map is in an unspecified state, so it is emptied explicitly.
    m_usedCards.clear();
}

QWidget *MessageEmbeds::buildContentWithEmbeddedContent(const QString &text, int block)
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("message_embedded_content"));
    auto *layout = stackColumn(column, 0);
    for (const EmbedPiece &piece :
         cutEmbeddedContent(text, m_setup.actionsConfig.hideEmbeddedWidgets)) {
        QWidget *view = nullptr;
        // The try stands inside the loop, so a piece that throws is replaced by an error card at
        // its own place and the pieces after it are still built.
        try {
            if (const auto *markdown = std::get_if<MarkdownPiece>(&piece)) {
                view = markdownBlock(markdown->text, false);
            } else if (const auto *widget = std::get_if<WidgetEmbedMatch>(&piece)) {
                // An embed with JSON brings its own config and is registered; one with an id
                // alone, or with blank JSON, shows a widget registered before.
                if (widget->json && !widget->json->trimmed().isEmpty()) {
                    auto config = agent::parseWidgetConfig(*widget->json);
                    if (!config)
                        throw std::invalid_argument(config.error().toStdString());
                    // The start of the embed in the text is part of its place, so the same widget
                    // written twice in one text gets two keys.
                    view = widgetView(widget->widgetId,
                                      config.value(),
                                      placeOf(block, widget->start),
                                      WidgetOrigin::modelText);
                } else {
                    view = widgetById(widget->widgetId);
                }
            } else if (const auto *question = std::get_if<QuestionPromptMatch>(&piece)) {
                const QuestionPromptTexts texts = readQuestionPromptTexts(*question);
                // A JSON problem is only logged; the question is still shown with the texts that
                // could be read.
                if (texts.jsonProblem) {
                    logging::getLogger().warning(
                        QStringLiteral("Failed to parse question prompt JSON: ")
                        + *texts.jsonProblem);
                }
                view = questionView(
                    question->promptId,
                    {.text = texts.display, .prompt = texts.prompt, .style = std::nullopt});
            } else if (const auto *entity = std::get_if<AgentEntityEmbedMatch>(&piece)) {
                view = entityView(*entity);
            }
        } catch (const std::exception &error) {
            const QString reason = QString::fromUtf8(error.what());
            logging::getLogger().error(QStringLiteral("Error processing embedded content: ")
                                       + reason);
            view = createEmbeddedContentError(QStringLiteral("Embedded content error: ") + reason);
        }
        if (view)
            layout->addWidget(view);
    }
    return column;
}

QWidget *
MessageEmbeds::buildAssistantContentBlocks(const std::vector<AssistantContentBlock> &blocks,
                                           bool streaming)
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("message_content_blocks"));
    auto *layout = stackColumn(column, 12);
    int index = 0;
    for (const AssistantContentBlock &block : blocks) {
        // Numbers start at 1 and count skipped blocks too. If the first block is empty and the
        // second is a widget, the widget has number 2 before and after the first gets its text, so
        // its key stays the same.
        const int blockIndex = ++index;
        QWidget *view = nullptr;
        if (const auto *text = std::get_if<AssistantTextContentBlock>(&block)) {
            if (text->text.isEmpty())
                continue;
            // Text with embeds is cut into pieces that are built as finished markdown; the
            // streaming flag reaches only text without embeds.
            if (containsEmbeddedSyntax(text->text)) {
                view = buildContentWithEmbeddedContent(text->text, blockIndex);
                view->setContentsMargins(0, 8, 0, 8);
            } else {
                view = markdownBlock(text->text, streaming);
            }
        } else if (const auto *widget = std::get_if<AssistantWidgetContentBlock>(&block)) {
            if (m_setup.actionsConfig.hideEmbeddedWidgets)
                continue;
            try {
                // Without a config the id must name a widget already registered; otherwise the
                // not-found card takes its place.
                if (!widget->widgetConfig || widget->widgetConfig->empty()) {
                    view = registeredView(widget->widgetId);
                    if (!view)
                        view = createWidgetNotFoundError(widget->widgetId);
                } else {
                    view = widgetView(widget->widgetId,
                                      *widget->widgetConfig,
                                      placeOf(blockIndex, 0),
                                      WidgetOrigin::contentBlock);
                }
            } catch (const std::exception &error) {
                const QString reason = QString::fromUtf8(error.what());
                logging::getLogger().error(
                    QStringLiteral("Error processing structured widget block: ") + reason);
                view = createWidgetParseError(widget->widgetId, reason);
            }
        } else if (const auto *question =
                       std::get_if<AssistantQuestionPromptContentBlock>(&block)) {
            view = questionView(question->promptId, question->model);
        }
        if (view)
            layout->addWidget(view);
    }
    return column;
}

QWidget *MessageEmbeds::widgetView(const QString &widgetId,
                                   const widget_spec::Json &config,
                                   qsizetype position,
                                   WidgetOrigin origin)
{
    if (!m_setup.registry)
        return createWidgetParseError(widgetId, QStringLiteral("Widget not found"));
    // A copy, because reading the widget writes the version into the map and the caller's config
    // is const.
    widget_spec::Json map = config;
    widget_spec::TavroloWidgetSpecV2 spec;
    try {
        spec = readRegisteredWidget(map, origin);
    } catch (const std::exception &error) {
        const QString reason = QString::fromUtf8(error.what());
        logging::getLogger().error(QStringLiteral("Error registering widget ") + widgetId
                                   + QStringLiteral(". modelOutput=") + diagnosticText(map) + u' '
                                   + reason);
        return createErrorWidget(widgetId, reason);
    }
    // The key is built after the reading, so the hash covers the map as readRegisteredWidget left
    // it. A changed config gives a new hash and with it a new key at the same place.
    const RenderedWidgetKey key{
        m_setup.messageId,
        position,
        MarkdownWidgetRegistry::configHashOf(QString::fromStdString(map.dump()))};
    const RenderedWidgetActionsConfig actionsConfig = m_setup.actionsConfig;
    auto held =
        m_setup.registry->registerWidget(m_setup.holder, key, widgetId, [&](const QString &specId) {
            // The registry supplies the spec's id, which may differ from widgetId; the widget
            // keeps its own id beside the spec.
            return std::make_shared<ChatRenderedWidget>(
                AgentRenderedWidget{.widgetId = widgetId, .widgetConfig = map},
                spec.copyWith({.id = specId}),
                actionsConfig);
        });
    // Holds the widget while the body shows it, and lets the next beginBuild find its view and
    // detach it.
    m_placed.push_back(held);
    // The cast is unchecked: it relies on the registry holding nothing but ChatRenderedWidget
    // objects under these keys, as the factory above makes them.
    return static_cast<ChatRenderedWidget &>(*held).viewFor(m_setup.holder);
}

QWidget *MessageEmbeds::registeredView(const QString &widgetId) const
{
    if (!m_setup.registry)
        return nullptr;
    const auto found = m_setup.registry->getWidget(widgetId);
    const auto *rendered = dynamic_cast<const ChatRenderedWidget *>(found.get());
    // Makes a new view on each call, with this message's actions, so the view kept for the
    // registering holder stays where it is. A missing widget gives null through the cast.
    return rendered ? rendered->makeView(m_setup.actionsConfig) : nullptr;
}

QWidget *MessageEmbeds::widgetById(const QString &widgetId)
{
    if (QWidget *view = registeredView(widgetId))
        return view;
    return createWidgetParseError(widgetId, QStringLiteral("Widget not found"));
}

QWidget *MessageEmbeds::questionView(const QString &promptId,
                                     const QuestionPromptWidgetModel &model)
{
    // A question without a prompt of its own sends the text it shows.
    const QString prompt = model.prompt.value_or(model.text);
    // The handler is copied into the lambda, so a tap does not reach back into this object.
    auto onTap = [onQuestion = m_setup.onQuestion, prompt] {
        if (onQuestion)
            onQuestion(prompt);
    };
    auto *view = new QuestionPromptWidget(model, std::move(onTap));
    view->setObjectName(QStringLiteral("question_prompt_") + promptId);
    return view;
}

QWidget *MessageEmbeds::entityView(const AgentEntityEmbedMatch &match)
{
    // Repeats are numbered in reading order: three mentions of one record get the key, the key
    // with #1 and the key with #2. On a rebuild each finds its card again as long as their order
    // holds.
    QString key = entityKey(match);
    // The same record named twice in one message gets a card per place.
    for (int repeat = 1; m_usedCards.contains(key); ++repeat)
        key = entityKey(match) + u'#' + QString::number(repeat);
    // The pointer is checked too, since an entry can outlive its card; a new card is then made
    // under the same key.
    if (const auto kept = m_cards.find(key); kept != m_cards.end() && kept->second) {
        kept->second->setMatch(match);
        m_usedCards[key] = kept->second;
        return kept->second;
    }
    // Created without a parent; the layout it is added to gives it one.
    auto *card = new AgentEntityEmbedCard(match, m_setup.loader);
    m_usedCards[key] = card;
    return card;
}

} // namespace tavrolo::agent_chat
