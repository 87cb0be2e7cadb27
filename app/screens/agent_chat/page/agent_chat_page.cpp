/*
 * Shows one of three panels, a sign-in prompt, a model set-up prompt or the chat, according to the
 * assistant access reported at the moment. State changes, access changes and resizes all end in
 * refresh(), which reads the conversation state and pushes it into the list, plan header, approval
 * card and composer. User actions go the other way, through guarded callbacks into the chat
 * service taken from the provider scope above the parent. While the conversation is empty, two
 * spacers and a dock value from 0 to 1 place the composer. Work that may outlast the page runs in
 * free coroutines holding the service.
 */
#include "screens/agent_chat/page/agent_chat_page.h"

#include "common/ui_util.h"
#include "features/agent/cloud_ai_consent.h"
#include "features/agent_chat/agent_chat_provider.h"
#include "features/agent_chat/agent_chat_session_store.h"
#include "features/agent_chat/service/agent_chat_service.h"
#include "features/settings/settings_notifier.h"
#include "l10n/l10n.h"
#include "navigation/mobile_navigation_helper.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/page/chat_message_list.h"
#include "screens/agent_chat/page/chat_page_rules.h"
#include "screens/agent_chat/page/empty_composer_dock.h"
#include "screens/agent_chat/ui/agent_attachment_picker.h"
#include "screens/agent_chat/ui/agent_chat_app_bar_actions.h"
#include "screens/agent_chat/ui/agent_chat_input_widget.h"
#include "screens/agent_chat/ui/agent_plan_progress_header.h"
#include "screens/agent_chat/ui/attachment_search.h"
#include "screens/agent_chat/ui/chat_header_services.h"
#include "screens/agent_chat/ui/model_set_up_prompt.h"
#include "screens/agent_chat/ui/tool_call_approval_widget.h"
#include "screens/sign_in/login_view.h"
#include "screens/sign_in/login_view_controller.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace tavrolo::agent_chat {

namespace {

using L10n = l10n::L10n;

constexpr int maxComposerWidth = 700;
constexpr int maxSuggestionsWidth = 600;
constexpr int suggestionsFadeMs = 400;
// Top margin above the suggestions, scaled by 1 - t while the composer slides: 32 at rest, 16
// halfway, 0 once docked.
constexpr int suggestionsGap = 32;
constexpr int dockedBottomGap = 16;
constexpr int planOverlayGap = 8;
constexpr kit::Icon signInIcon{0xE10B};

/// Centres `content` in a row, at most `maxWidth` wide.
QWidget *centred(QWidget *content, int maxWidth, QWidget *parent, int sidePadding = 0)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(sidePadding, 0, sidePadding, 0);
    layout->setSpacing(0);
    content->setParent(row);
    content->setMaximumWidth(maxWidth);
    layout->addStretch(1);
    // A stretch of 100 against 1 on each side gives the content nearly the whole row until its
    // maximum width stops it, and the sides share the rest. Without padding, a 510 px row gives
    // the content 500 px and each side 5; a 1000 px row with a maximum of 700 leaves 150 on each
    // side.
    layout->addWidget(content, 100);
    layout->addStretch(1);
    return row;
}

/// One suggested question: accent-coloured light text that sends itself when tapped.
class SuggestionLabel final : public QLabel
{
public:
    SuggestionLabel(const QString &text, std::function<void()> onTap, QWidget *parent)
        : QLabel(text, parent)
        , m_onTap(std::move(onTap))
    {
        setWordWrap(true);
        // The question is shown literally; QLabel's automatic format could otherwise read parts of
        // it as markup.
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setCursor(Qt::PointingHandCursor);
        QFont light = font();
        light.setWeight(QFont::Light);
        setFont(light);
        followTheme();
        setContentsMargins(4, 4, 4, 4);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
            followTheme();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Only a left release inside the label counts, so a press dragged off the text sends
        // nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && m_onTap)
            m_onTap();
    }

private:
    // The accent of the theme shown now; set only when it differs, so setting it changes
    // nothing further.
    void followTheme()
    {
        const QColor accent = aiAccentColor(isDarkThemeShown());
        if (palette().color(QPalette::WindowText) == accent)
            return;
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, accent);
        setPalette(colours);
    }

    std::function<void()> m_onTap;
};

// The turn runs on in the session after the page goes: the service stays with it.
QCoro::Task<void> sendKeepingService(std::shared_ptr<AgentChatService> service,
                                     std::vector<AgentAttachment> attachments,
                                     QString agentText,
                                     QString displayText)
{
    (void)co_await service->sendMessageWithStreaming(
        std::move(attachments), std::move(agentText), std::move(displayText));
}

// The service and the message are taken by value, so the coroutine frame owns both for as long as
// the retry takes, even if the page is deleted meanwhile.
QCoro::Task<void> retryKeepingService(std::shared_ptr<AgentChatService> service,
                                      AgentMessage userMessage)
{
    (void)co_await service->retryTurn(std::move(userMessage));
}

// The request, message id and option are the coroutine's own copies, so the widgets that supplied
// them may go while the answer is awaited.
QCoro::Task<void> answerKeepingService(std::shared_ptr<AgentChatService> service,
                                       ConfirmationRequestData request,
                                       QString messageId,
                                       ConfirmationOption option)
{
    co_await service->handleConfirmationOptionSelected(
        std::move(request), std::move(messageId), std::move(option));
}

// Recorded as sent only once the send has started: a refused consent tries again next time.
QCoro::Task<void> sendInitialMessage(QPointer<AgentChatPage> page,
                                     std::shared_ptr<AgentChatSessionStore> sessions,
                                     QString key,
                                     QString message)
{
    if (!page)
        co_return;
    // From here on only the session store, key and message are used, all owned by this coroutine.
    // If the page goes while consent is being asked, the send returns false and nothing is
    // recorded.
    QCoro::Task<bool> send = page->sendMessageAfterConsent(message);
    const bool sent = co_await std::move(send);
    if (sent)
        sessions->recordAutoSentMessage(key, message);
}

} // namespace

// The lambdas hold the registry by reference, so it must outlive each page that uses the result.
// The clock is left unset here; the page's constructor fills in the shared one.
AgentChatPageServices AgentChatPageServices::of(runtime::ServiceRegistry &registry)
{
    return AgentChatPageServices{.registry = &registry,
                                 .access = [&registry] { return agent::assistantAccess(registry); },
                                 .followAccess =
                                     [&registry](QObject *context, std::function<void()> onChange) {
                                         agent::followAssistantAccess(
                                             registry, context, std::move(onChange));
                                     }};
}

// Builds all the panels before it connects the notifier and the access callback, because refresh()
// uses the dock, list, composer and prompts without null checks. Anything new that refresh()
// touches has to be created before those connections.
AgentChatPage::AgentChatPage(AgentChatPageOptions options,
                             AgentChatPageServices services,
                             QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_services(std::move(services))
    , m_composerKey(std::make_shared<AgentChatInputKey>())
{
    setObjectName(QStringLiteral("agent_chat_page"));
    // The clock has to be settled first: the dock takes it on the next line, and buildChatBody()
    // and pickerOptions() pass it on later.
    if (!m_services.clock)
        m_services.clock = runtime::Clock::shared();
    m_dock = new EmptyComposerDock(
        m_services.clock, [this] { onDockMoved(); }, this);
    // The scope is searched from the parent, so the parent must already be given at construction.
    // Without a scope there is neither notifier nor service, and the page shows an empty chat with
    // a disabled composer.
    m_scope = AgentChatProvider::maybeOf(parent);
    if (m_scope) {
        m_notifier = m_scope->notifier();
        m_service = m_scope->chatService();
    }
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildSignInPrompt();
    buildSetUpPrompt();
    buildChatBody();
    // The registry is required here because syncAppBar() dereferences it to collect the header
    // services.
    if (m_options.showAppBar && m_services.registry)
        root->addWidget(buildAppBar());
    root->addWidget(m_signIn);
    root->addWidget(m_setUp, 1);
    root->addWidget(m_body, 1);
    if (m_service)
        m_composer->attachToService(m_service);
    if (m_notifier)
        connect(m_notifier.get(), &AgentChatStateNotifier::changed, this, [this] { refresh(); });
    if (m_services.followAccess)
        m_services.followAccess(this, [this] { onAccessChanged(); });
    // This may already refresh the page, but only if something was added; the call below covers
    // the other case.
    mergeIncomingAttachments(m_options.initialAttachments);
    refresh();
    startInitialMessage();
}

AgentChatPage::~AgentChatPage()
{
    // The service is shared and can outlive the page, so its hook to the composer is withdrawn
    // here. The composer is a child widget and still exists at this point, as QWidget's destructor
    // deletes the children later.
    if (m_service && m_composer)
        m_service->clearInputHook(m_composer);
}

bool AgentChatPage::isMobile() const
{
    // The window's width counts, not the page's: a narrow chat pane in a wide window still gets
    // the wide layout. Until the page is placed in a window, window() is its topmost parent or the
    // page itself.
    return common::isMobileSize(window()->width());
}

// Decides whether a send has to pass the consent step. Without a registry or a settings notifier
// the answer is false, and the send goes ahead without asking.
bool AgentChatPage::usesTavroloCloud() const
{
    if (!m_services.registry)
        return false;
    const auto settings = m_services.registry->tryFind<settings::SettingsNotifier>();
    return settings
           && settings->settings().localAgent().provider
                  == settings::LocalAgentProviderType::tavroloBackend;
}

QWidget *AgentChatPage::buildAppBar()
{
    m_appBar = new QWidget(this);
    m_appBar->setObjectName(QStringLiteral("agent_chat_app_bar"));
    auto *row = new QHBoxLayout(m_appBar);
    row->setContentsMargins(12, 4, 8, 4);
    row->addStretch(1);
    // Needs m_appBar and its layout in place, since it adds the actions to them and returns at
    // once when there is no bar.
    syncAppBar(isMobile());
    return m_appBar;
}

// The page is made before it is placed in its window, so the layout chosen first may be for the
// wrong width: it follows the window's width from then on.
void AgentChatPage::syncAppBar(bool mobile)
{
    // The early return for an unchanged shape lets refresh() call this on each pass, resizes
    // included, without rebuilding the actions.
    if (!m_appBar || (m_appBarActions && m_appBarActions->isMobile() == mobile))
        return;
    if (m_appBarActions) {
        // Its menu or popup may be what runs now.
        m_appBarActions->hide();
        m_appBar->layout()->removeWidget(m_appBarActions);
        // Deletion waits for the event loop, so code of the old actions that is still on the call
        // stack can finish. They have already left the row, which is free for the new ones.
        m_appBarActions->deleteLater();
    }
    m_appBarActions = new AgentChatAppBarActions(
        AgentChatHeaderServices::registered(*m_services.registry), mobile, m_appBar);
    m_appBar->layout()->addWidget(m_appBarActions);
}

void AgentChatPage::buildSignInPrompt()
{
    m_signIn = new QWidget(this);
    m_signIn->setObjectName(QStringLiteral("agent_chat_sign_in_prompt"));
    auto *column = new QVBoxLayout(m_signIn);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    const QColor accent = aiAccentColor(isDarkThemeShown());
    QColor faded = accent;
    faded.setAlphaF(0.7);
    auto *icon = new kit::IconGlyph(signInIcon, faded, 48, m_signIn);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto *title = new QLabel(
        L10n::pick(u"Sign in to use Tavrolo AI", u"Kirjaudu sisään käyttääksesi Tavrolo AI:ta"),
        m_signIn);
    title->setObjectName(QStringLiteral("agent_chat_sign_in_title"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    QFont large = title->font();
    // A font is sized either in pixels or in points, and Qt reports -1 for the unit not in use, so
    // the one in use is scaled. Both branches apply the same factor: 15 px becomes 24 px, 10 pt
    // becomes 16 pt.
    if (large.pixelSize() > 0)
        large.setPixelSize(large.pixelSize() * 8 / 5);
    else
        large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setWeight(QFont::DemiBold);
    title->setFont(large);
    QPalette colours = title->palette();
    colours.setColor(QPalette::WindowText, accent);
    title->setPalette(colours);
    column->addWidget(title);
    column->addSpacing(24);
    auto *button = new kit::TavroloButton(
        L10n::pick(u"Sign in", u"Kirjaudu"),
        {.onPressed =
             [this] {
                 // The prompt is built even for a page made without a registry, hence the fallback
                 // to the shared instance. The button is a descendant of the page, so its callback
                 // can hold a plain pointer to it.
                 navigation::MobileNavigationHelper::to(
                     new sign_in::LoginView(m_services.registry
                                                ? *m_services.registry
                                                : runtime::ServiceRegistry::instance(),
                                            std::make_shared<sign_in::LoginViewController>(),
                                            false),
                     L10n::pick(u"Sign in", u"Kirjaudu sisään"),
                     {.context = this});
             },
         .backgroundColor = accent},
        m_signIn);
    button->setObjectName(QStringLiteral("agent_chat_sign_in_button"));
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void AgentChatPage::buildSetUpPrompt()
{
    m_setUp = new ModelSetUpPrompt(ModelSetUpPrompt::Shape::centred,
                                   m_services.registry ? *m_services.registry
                                                       : runtime::ServiceRegistry::instance(),
                                   this);
    m_setUp->setObjectName(QStringLiteral("agent_chat_set_up_prompt"));
}

agent::AssistantAccess AgentChatPage::access() const
{
    // A page given no access function counts as open, so a host that supplies no services still
    // gets the chat body rather than a prompt.
    return m_services.access ? m_services.access() : agent::AssistantAccess::chat;
}

// Stacks the list, a top spacer, the composer, the suggestions and a bottom spacer in one column.
// With messages, refresh() leaves only the list and the composer visible; without them,
// arrangeEmptyLayout() moves the composer by changing the stretch factors of the spacers. The
// order of the addWidget calls is therefore the order on screen.
void AgentChatPage::buildChatBody()
{
    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);

    const QPointer<AgentChatPage> self(this);
    m_list = new ChatMessageList(
        [self](const AgentMessage &message, bool turnRunning) {
            AgentMessageWidget::Actions actions;
            if (!self)
                return actions;
            // Set before the early return below, so a confirmation can be answered while its turn
            // is still running.
            actions.onConfirmationOptionSelected = [self](const QString &messageId,
                                                          const ConfirmationOption &option,
                                                          const ConfirmationRequestData &request) {
                if (self && self->m_service)
                    runtime::fireAndForget(
                        answerKeepingService(self->m_service, request, messageId, option),
                        QStringLiteral("Chat confirmation"));
            };
            const bool streams =
                message.isStreaming || message.status == AgentMessageStatus::streaming;
            // Retry and delete only between turns: mid-turn they would hit the running answer.
            if (streams || turnRunning)
                return actions;
            // The message is only a reference for the length of this call, so the callbacks keep
            // its id, and the message is looked up in the current state when one of them runs.
            const QString id = message.id;
            actions.onRetry = [self, id] {
                if (self)
                    self->retryMessage(id);
            };
            // deleteMessage() hands the id to removeUserMessageAndResponse(), so the action is
            // offered on user messages only.
            if (message.type == AgentMessageType::user)
                actions.onDelete = [self, id] {
                    if (self)
                        self->deleteMessage(id);
                };
            return actions;
        },
        m_services.clock,
        m_body);
    m_bodyLayout->addWidget(m_list, 1);
    // Lets eventFilter() see the list move or change size, which the plan header laid over it has
    // to follow.
    m_list->installEventFilter(this);

    m_topSpace = new QWidget(m_body);
    m_topSpace->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The host's content lives inside the top space and is hidden with it once there are messages.
    // If the host returns null, the space stays empty and serves as a spacer only.
    if (m_options.emptyConversation) {
        auto *hostContent = new QVBoxLayout(m_topSpace);
        hostContent->setContentsMargins(16, 16, 16, 16);
        if (QWidget *content = m_options.emptyConversation(m_topSpace))
            hostContent->addWidget(content, 1);
    }
    m_bodyLayout->addWidget(m_topSpace, 1);

    // Made without a parent; centred() gives it one when it puts the stack in its row further
    // down.
    m_inputStack = new QWidget;
    m_inputStack->setObjectName(QStringLiteral("agent_chat_input_stack"));
    m_inputLayout = new QVBoxLayout(m_inputStack);
    m_inputLayout->setContentsMargins(0, 0, 0, 0);
    m_inputLayout->setSpacing(8);
    // The callbacks read m_approvalMessageId when the user decides, not when the card is made, so
    // a decision goes to the message that syncApprovalCard() stored last.
    m_approval = new ToolCallApprovalWidget(
        {.onToolCallDecision =
             [self](const QString &callId, bool approved, const std::optional<QString> &why) {
                 if (!self || !self->m_service)
                     return;
                 if (approved)
                     self->m_service->approveToolCall(self->m_approvalMessageId, callId);
                 else
                     self->m_service->rejectToolCall(self->m_approvalMessageId, callId, why);
             },
         .onApproveAndDontAskAgain =
             [self](const QString &callId) {
                 if (self && self->m_service)
                     self->m_service->approveAndDontAskAgain(self->m_approvalMessageId, callId);
             },
         .onApproveAll =
             [self] {
                 if (self && self->m_service)
                     self->m_service->approveAllToolCalls(self->m_approvalMessageId);
             },
         .onRejectAll =
             [self] {
                 if (self && self->m_service)
                     self->m_service->rejectAllToolCalls(self->m_approvalMessageId);
             }},
        m_inputStack);
    m_approval->hide();
    m_inputLayout->addWidget(m_approval);
    // The mentions and the services are read when the composer is made.
    AgentChatInputOptions initial;
    initial.mentionConfig = m_options.mentionConfig;
    initial.services = m_services.registry;
    // The key is shared with the composer, which lets startInitialMessage() place a draft through
    // the key instead of through the widget.
    m_composer = new AgentChatInputWidget(std::move(initial), m_composerKey, m_inputStack);
    m_inputLayout->addWidget(m_composer);
    m_bodyLayout->addWidget(centred(m_inputStack, maxComposerWidth, m_body));

    m_suggestionsRow = buildSuggestions();
    m_bodyLayout->addWidget(m_suggestionsRow);

    m_bottomSpace = new QWidget(m_body);
    m_bodyLayout->addWidget(m_bottomSpace, 2);
}

QWidget *AgentChatPage::buildSuggestions()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("agent_chat_suggestions"));
    m_suggestionsColumn = column;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, suggestionsGap, 0, 0);
    layout->setSpacing(16);
    const std::vector<QString> questions = suggestedQuestions();
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const QString question = questions[i];
        auto *label = new SuggestionLabel(
            question,
            [self = QPointer(this), question] {
                if (self)
                    runtime::fireAndForget(self->sendMessageAfterConsent(question),
                                           QStringLiteral("Chat suggestion"));
            },
            column);
        label->setObjectName(QStringLiteral("agent_chat_suggestion_%1").arg(i));
        layout->addWidget(label);
    }
    // The column takes ownership of the effect. The member pointer is kept because
    // applySuggestionsLook() sets the opacity and dismissSuggestions() ties its connection to the
    // effect.
    m_suggestionsOpacity = new QGraphicsOpacityEffect(column);
    m_suggestionsOpacity->setOpacity(1.0);
    column->setGraphicsEffect(m_suggestionsOpacity);
    return centred(column, maxSuggestionsWidth, m_body, 8);
}

void AgentChatPage::onAccessChanged()
{
    refresh();
    if (m_initialMessageWaitsForAccess && access() == agent::AssistantAccess::chat) {
        // Cleared before the new attempt, because startInitialMessage() sets the flag again if it
        // finds the access closed once more; clearing it afterwards would lose that.
        m_initialMessageWaitsForAccess = false;
        startInitialMessage();
    }
}

void AgentChatPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The narrow or wide layout is chosen afresh in each refresh, so a resize has to go through
    // all of it, app bar and plan header included.
    refresh();
}

// Brings the widgets in line with the current access and conversation. It is called from many
// places and may run often, so a step added here should compare before it rebuilds, as the app
// bar, plan header and approval card do, or merely set the same value again.
void AgentChatPage::refresh()
{
    syncAppBar(isMobile());
    const agent::AssistantAccess shown = access();
    m_signIn->setVisible(shown == agent::AssistantAccess::signIn);
    m_setUp->setVisible(shown == agent::AssistantAccess::setUpModel);
    m_body->setVisible(shown == agent::AssistantAccess::chat);
    // Behind a prompt nothing below is updated; the list and the composer keep their last content
    // until a refresh finds the chat open.
    if (shown != agent::AssistantAccess::chat)
        return;
    // Takes the place of the state when there is no notifier, so the steps below can read one
    // reference in both cases.
    static const AgentChatState noSession;
    const AgentChatState &state = m_notifier ? m_notifier->state() : noSession;
    const bool mobile = isMobile();
    const bool has = hasMessages(state);
    reportHasMessages(has);
    // The condition keeps refresh() from queueing resets once the dock is at rest. The reset
    // itself waits for the event loop, so the dock does not change under the remainder of this
    // pass.
    if (has && (m_emptyComposerFocused || m_dock->value() > 0 || m_dock->isRunning())) {
        // The first message puts the composer back at once, without the slide.
        QTimer::singleShot(0, this, [self = QPointer(this)] {
            if (!self)
                return;
            self->m_emptyComposerFocused = false;
            self->m_dock->reset();
        });
    }
    m_list->setVisible(has);
    // The conversation is dereferenced only under this test, so hasMessages() has to answer false
    // when there is none.
    if (has)
        m_list->setMessages(state.currentConversation->messages(), state.isLoading);
    else
        m_list->setMessages({}, state.isLoading);
    m_topSpace->setVisible(!has);
    m_bottomSpace->setVisible(!has);
    // arrangeEmptyLayout() is skipped when there are messages, so the suggestions it would
    // otherwise manage are hidden here.
    if (has)
        m_suggestionsRow->setVisible(false);
    else
        arrangeEmptyLayout(mobile);
    syncPlanHeader(state, mobile);
    syncApprovalCard(state);
    syncComposer(state, mobile);
}

// Places the composer while there are no messages. A host that docks it gets the bottom position
// at once; otherwise the slide value and the window's width choose between docked, a third of the
// way down, and a point on the slide.
void AgentChatPage::arrangeEmptyLayout(bool mobile)
{
    // With stretch 0 and a fixed height the bottom space becomes a plain 16 px gap, and the top
    // space takes all the free height.
    const auto dockAtBottom = [this] {
        m_bodyLayout->setStretchFactor(m_topSpace, 1);
        m_bodyLayout->setStretchFactor(m_bottomSpace, 0);
        m_bottomSpace->setFixedHeight(dockedBottomGap);
    };
    if (m_options.dockComposer) {
        m_suggestionsRow->setVisible(false);
        dockAtBottom();
        return;
    }
    // Only the narrow layout shows the slide; the wide one keeps the composer where it is.
    const double t = mobile ? m_dock->value() : 0.0;
    // At t = 1 the row is hidden rather than left fully transparent, because a hidden widget takes
    // no height in the layout.
    m_suggestionsRow->setVisible(m_options.showSuggestions && t < 1.0);
    applySuggestionsLook(mobile);
    if (t >= 1.0) {
        dockAtBottom();
        return;
    }
    // dockAtBottom() pins the minimum and the maximum height together. Both are released here, or
    // the bottom space would stay 16 px high whatever its stretch factor.
    m_bottomSpace->setMinimumHeight(0);
    m_bottomSpace->setMaximumHeight(QWIDGETSIZE_MAX);
    if (!mobile) {
        // The composer at a third of the free height.
        m_bodyLayout->setStretchFactor(m_topSpace, 1);
        m_bodyLayout->setStretchFactor(m_bottomSpace, 2);
        return;
    }
    // The block on its way from the middle (t = 0) to the bottom (t = 1).
    m_bodyLayout->setStretchFactor(m_topSpace, int(std::lround(1000 * (1 + t))));
    // Stretch factors are whole numbers, hence the scale of 1000. The two add up to 2000: t = 0
    // gives 1000 and 1000, t = 0.5 gives 1500 and 500, so the space below shrinks from a half to a
    // quarter of the free height.
    m_bodyLayout->setStretchFactor(m_bottomSpace, int(std::lround(1000 * (1 - t))));
}

void AgentChatPage::applySuggestionsLook(bool mobile)
{
    // The sliding composer folds the suggestions away as it goes.
    const double t = mobile ? m_dock->value() : 0.0;
    m_suggestionsColumn->layout()->setContentsMargins(
        0, int(std::lround(suggestionsGap * (1 - t))), 0, 0);
    // Two effects multiply here: the fade that dismissSuggestions() runs from 1 to 0, and the
    // slide. With the fade at 0.5 and t at 0.5 the opacity is 0.25.
    m_suggestionsOpacity->setOpacity(m_suggestionsFade * (1 - t));
}

double AgentChatPage::emptyComposerDock() const
{
    return m_dock->value();
}

QWidget *AgentChatPage::planHeader() const
{
    return m_planHeader.data();
}

// The composer reports its focus here through the options from syncComposer(). Focus sends the
// dock towards the bottom and its loss sends it back. The dock runs in wide windows too, where
// arrangeEmptyLayout() reads t as 0, so a window that is narrowed finds the value up to date.
void AgentChatPage::onEmptyStateFocusChanged(bool focused)
{
    if (m_options.dockComposer || focused == m_emptyComposerFocused)
        return;
    if (m_notifier && hasMessages(m_notifier->state()))
        return;
    m_emptyComposerFocused = focused;
    if (focused)
        m_dock->forward();
    else
        m_dock->reverse();
}

// Called by the dock as its value moves. Only the empty layout is rearranged, as a full refresh()
// at each step would also feed the list and the composer again.
void AgentChatPage::onDockMoved()
{
    const bool has = m_notifier && hasMessages(m_notifier->state());
    if (!has)
        arrangeEmptyLayout(isMobile());
}

void AgentChatPage::syncPlanHeader(const AgentChatState &state, bool mobile)
{
    // The id of the plan the user closed goes into the search. Only the latest closed one is
    // remembered.
    const auto plan =
        hasMessages(state) ? stickyPlanMessage(state, m_dismissedPlanMessageId) : std::nullopt;
    if (!plan) {
        if (m_planHeader)
            delete m_planHeader.data();
        m_planMessageId.clear();
        return;
    }
    // Narrow windows lay the header over the bottom of the list, wide ones above the composer.
    if (m_planHeader && m_planMessageId == plan->id && m_planOnOverlay == mobile) {
        // The same plan in the same place keeps its widget and only gets the new steps. These can
        // change its height, so the overlay is placed again afterwards.
        m_planHeader->sync(plan->planSteps, isPlanExecuting(*plan));
        placePlanOverlay();
        return;
    }
    if (m_planHeader)
        delete m_planHeader.data();
    // A different plan or a switch between narrow and wide needs a new header: its close callback
    // holds the plan's id, and its parent is the body in one layout and the input stack in the
    // other.
    m_planMessageId = plan->id;
    m_planOnOverlay = mobile;
    const QString id = plan->id;
    m_planHeader = new AgentPlanProgressHeader(
        plan->planSteps,
        isPlanExecuting(*plan),
        [self = QPointer(this), id] {
            if (!self)
                return;
            self->m_dismissedPlanMessageId = id;
            // Closing runs inside the header's own click: it goes after it.
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->refresh();
            });
        },
        mobile ? m_body : m_inputStack);
    m_planHeader->setObjectName(QStringLiteral("agent_chat_plan_header"));
    if (!mobile) {
        // Index 0 puts the header above the approval card and the composer; from here on the
        // layout sizes and places it.
        m_inputLayout->insertWidget(0, m_planHeader);
        return;
    }
    // Laid over the list, the header belongs to no layout, so the page itself has to show it,
    // place it and watch for its requests to be laid out again.
    m_planHeader->installEventFilter(this);
    m_planHeader->show();
    placePlanOverlay();
}

void AgentChatPage::placePlanOverlay()
{
    // A header inside the input stack is left to its layout, so callers need not check which kind
    // is shown.
    if (!m_planHeader || !m_planOnOverlay)
        return;
    // Centred over the list, at most as wide as the composer's column, its bottom edge 8 px
    // above the list's.
    const QRect area = m_list->geometry();
    // For a list at 0,0 of 400 by 600 px, a padding of 12 and a header 48 px high, the column is
    // 400, the width 376, the left edge 12 and the top 600 - 8 - 48 = 544. A list narrower than
    // twice the padding gives a width of 0, not a negative one.
    const int padding = AgentChatInputWidget::composerOuterInset(this);
    const int column = std::min(maxComposerWidth, area.width());
    const int width = std::max(0, column - 2 * padding);
    // Where the header's height depends on its width, as with wrapped text, it has to be asked for
    // at the width just computed; the size hint could be too low or too high.
    const int height = m_planHeader->hasHeightForWidth() ? m_planHeader->heightForWidth(width)
                                                         : m_planHeader->sizeHint().height();
    m_planHeader->setGeometry(area.x() + (area.width() - column) / 2 + padding,
                              area.y() + area.height() - planOverlayGap - height,
                              width,
                              height);
    // The header and the list are siblings in the body, so the header has to be on top of the
    // stacking order to be seen over the list.
    m_planHeader->raise();
}

bool AgentChatPage::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has already stored the new geometry when a move or resize event arrives, so
    // placePlanOverlay() can read it from the list even though the list has not handled the event
    // yet. The events are only watched and go on as usual.
    const bool listMoved =
        watched == m_list && (event->type() == QEvent::Resize || event->type() == QEvent::Move);
    const bool headerGrew =
        m_planHeader && watched == m_planHeader.data() && event->type() == QEvent::LayoutRequest;
    if (listMoved || headerGrew)
        placePlanOverlay();
    return QWidget::eventFilter(watched, event);
}

void AgentChatPage::syncApprovalCard(const AgentChatState &state)
{
    const auto pending = pendingApprovalMessage(state);
    if (!pending) {
        m_approval->hide();
        // Forgetting the id and the calls makes the next pending message count as new, even if it
        // equals the last one, so the card is filled again before it is shown.
        m_approvalMessageId.clear();
        m_approvalCalls.clear();
        return;
    }
    // Rebuilt only for new calls: what the user opened or typed in the card stays.
    if (pending->id != m_approvalMessageId || pending->pendingToolCalls != m_approvalCalls) {
        m_approvalMessageId = pending->id;
        m_approvalCalls = pending->pendingToolCalls;
        m_approval->setToolCalls(m_approvalCalls);
    }
    m_approval->show();
}

// Builds the options from scratch on each pass rather than changing single fields, so a field set
// under a condition is unset again once the condition ends. onCancel, for instance, is present
// only while a turn is loading.
void AgentChatPage::syncComposer(const AgentChatState &state, bool mobile)
{
    AgentChatInputOptions options;
    options.onSendMessage = [self = QPointer(this)](const QString &text) {
        if (self)
            self->sendFromComposer(text);
    };
    if (state.isLoading)
        options.onCancel = [self = QPointer(this)] {
            if (self && self->m_service)
                self->m_service->cancelCurrentStreamingRequest();
        };
    // Without a service the composer is disabled whatever the rules say, as
    // sendMessageAfterConsent() would turn the text down.
    options.enabled = composerEnabled(state) && m_service != nullptr;
    options.isLoading = state.isLoading;
    options.showSendSpinner = showSendSpinner(state);
    options.hintText = composerHint(state, m_options.inputPlaceholder, mobile);
    // The page holds the pending attachments. Additions and removals reported by the composer
    // change this list, and the refresh that follows hands the result back to it.
    options.attachments = m_pendingAttachments;
    const QPointer<AgentChatPage> self(this);
    options.onShowAttachmentDialog = [self] {
        if (self)
            self->showAttachmentSheet();
    };
    options.openAttachmentPopup = [self](QWidget *chip,
                                         std::function<void(std::vector<AgentAttachment>)> picked) {
        if (self)
            self->showAttachmentPopup(chip, std::move(picked));
    };
    options.onAttachmentsSelected = [self](const std::vector<AgentAttachment> &picked) {
        if (self)
            self->addAttachments(picked);
    };
    options.onAttachmentsAdded = options.onAttachmentsSelected;
    options.onRemoveAttachment = [self](const QString &id) {
        if (self)
            self->removeAttachment(id);
    };
    options.onFocusChanged = [self](bool focused) {
        if (self)
            self->onEmptyStateFocusChanged(focused);
    };
    options.mentionConfig = m_options.mentionConfig;
    options.services = m_services.registry;
    m_composer->setOptions(std::move(options));
}

void AgentChatPage::reportHasMessages(bool has)
{
    if (!m_options.onHasMessagesChanged || m_lastReportedHasMessages == has)
        return;
    // Stored before the call is queued, so further passes in the meantime do not queue the same
    // report again.
    m_lastReportedHasMessages = has;
    // The host is told after the current refresh has ended, so whatever it does in response cannot
    // interrupt the pass halfway.
    QTimer::singleShot(0, this, [self = QPointer(this), has] {
        if (self && self->m_options.onHasMessagesChanged)
            self->m_options.onHasMessagesChanged(has);
    });
}

void AgentChatPage::sendFromComposer(const QString &text)
{
    runtime::fireAndForget(sendMessageAfterConsent(text), QStringLiteral("Chat send"));
}

// The result says that the turn was started, not that it was answered. It is false without a
// service, after a refused consent, or when the page went while consent was being asked. The text
// is taken by value because the coroutine may be suspended long after the caller's string has
// gone.
QCoro::Task<bool> AgentChatPage::sendMessageAfterConsent(QString text)
{
    // The attachments of this message, before anything is awaited: the composer may report
    // mentions removed while it clears itself.
    std::vector<AgentAttachment> attachments = m_pendingAttachments;
    const std::shared_ptr<AgentChatService> service = m_service;
    // Without a chat service nothing can be sent: the attachments stay for the next try.
    if (!service)
        co_return false;
    // Taken before the await: afterwards the page may no longer exist, so this guard is tested
    // before any member is read.
    const QPointer<AgentChatPage> self(this);
    if (usesTavroloCloud() && m_services.registry) {
        runtime::ServiceRegistry &registry = *m_services.registry;
        // Created when first needed and reused for later sends from the same page.
        if (!m_consent)
            m_consent = std::make_shared<agent::CloudAiConsentPreferences>(
                registry.tryFind<platform::PreferencesStore>());
        // The local copy keeps the consent object alive through the await, even if the page and
        // its member go.
        const std::shared_ptr<agent::CloudAiConsentPreferences> consent = m_consent;
        const bool accepted =
            co_await agent::ensureCloudAiConsent(QPointer<QObject>(this), consent, registry);
        // Nothing has been changed up to this point, so after a refusal the suggestions still show
        // and the attachments stay for the next try.
        if (!self || !accepted)
            co_return false;
    }
    // The agent gets the transformed text, while the typed one goes along as display text. A
    // transformer that prepends "In French: " sends "In French: Hello" to the agent, with "Hello"
    // still passed for display.
    const QString agentText =
        m_options.messageTransformer ? m_options.messageTransformer(text) : text;
    dismissSuggestions();
    // The turn is not awaited, since a caller waiting for the result would then wait for the whole
    // answer.
    runtime::fireAndForget(sendKeepingService(service, std::move(attachments), agentText, text),
                           QStringLiteral("Chat turn"));
    m_pendingAttachments.clear();
    m_list->followToEnd();
    co_return true;
}

void AgentChatPage::dismissSuggestions()
{
    // The fade runs once for each page; later sends return here.
    if (m_suggestionsDismissed)
        return;
    m_suggestionsDismissed = true;
    auto *fade = new QVariantAnimation(this);
    fade->setDuration(suggestionsFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    // With the effect as context object, the connection ends when the effect is deleted, so no
    // later step can set the opacity of one that is gone.
    connect(
        fade, &QVariantAnimation::valueChanged, m_suggestionsOpacity, [this](const QVariant &v) {
            // Kept in a member because the composer's slide also calls applySuggestionsLook() and
            // has to multiply by the fade reached so far.
            m_suggestionsFade = v.toDouble();
            applySuggestionsLook(isMobile());
        });
    // The animation deletes itself when it ends; if the page goes first, it goes as the page's
    // child.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void AgentChatPage::retryMessage(const QString &messageId)
{
    // The list withholds the retry action during a turn, but an action handed out earlier may be
    // used after a turn has begun, so the loading state is checked again here.
    if (!m_service || !m_notifier || m_notifier->state().isLoading)
        return;
    // A failed answer or an error is retried as the user message it answered.
    if (auto target = retryTarget(m_notifier->state(), messageId))
        runtime::fireAndForget(retryKeepingService(m_service, std::move(*target)),
                               QStringLiteral("Chat retry"));
}

void AgentChatPage::deleteMessage(const QString &messageId)
{
    // Tested at the time of the click for the same reason as in retryMessage().
    if (m_notifier && !m_notifier->state().isLoading)
        m_notifier->removeUserMessageAndResponse(messageId);
}

void AgentChatPage::addAttachments(const std::vector<AgentAttachment> &attachments)
{
    // Picked attachments are appended as they come; ids already present are looked for only in
    // mergeIncomingAttachments().
    m_pendingAttachments.insert(m_pendingAttachments.end(), attachments.begin(), attachments.end());
    refresh();
}

void AgentChatPage::removeAttachment(const QString &attachmentId)
{
    // Removes each entry with this id, so an attachment that was added twice goes with a single
    // call.
    std::erase_if(m_pendingAttachments, [&attachmentId](const AgentAttachment &attachment) {
        return attachment.id() == attachmentId;
    });
    refresh();
}

// Common ground for the sheet and the popup. Without a registry the loader stays unset. The
// default handler adds the choice to the page, which suits the sheet as it is.
AttachmentPickerOptions AgentChatPage::pickerOptions()
{
    AttachmentPickerOptions options;
    if (m_services.registry)
        options.loader = registeredAttachmentSearch(*m_services.registry);
    options.onAttachmentsSelected = [self = QPointer(this)](std::vector<AgentAttachment> picked) {
        if (self)
            self->addAttachments(picked);
    };
    options.clock = m_services.clock;
    return options;
}

void AgentChatPage::showAttachmentSheet()
{
    runtime::fireAndForget(AgentAttachmentBottomSheet::open(this, pickerOptions()),
                           QStringLiteral("Attachment picker"));
}

void AgentChatPage::showAttachmentPopup(QWidget *chip,
                                        std::function<void(std::vector<AgentAttachment>)> picked)
{
    AttachmentPickerOptions options = pickerOptions();
    // Replaces the handler from pickerOptions(), so the choice goes to the callback that came with
    // the request and is not added to the page here as well.
    options.onAttachmentsSelected = std::move(picked);
    runtime::fireAndForget(AgentAttachmentPopupContent::open(chip, std::move(options)),
                           QStringLiteral("Attachment popup"));
}

void AgentChatPage::mergeIncomingAttachments(const std::vector<AgentAttachment> &attachments)
{
    bool added = false;
    for (const AgentAttachment &attachment : attachments) {
        const QString id = attachment.id();
        // The search covers what this loop has already added, so repeats within the incoming list
        // are caught too. With b pending, an incoming a, b, a adds a once and skips the other two.
        const bool known = std::any_of(m_pendingAttachments.begin(),
                                       m_pendingAttachments.end(),
                                       [&id](const AgentAttachment &p) { return p.id() == id; });
        if (!known) {
            m_pendingAttachments.push_back(attachment);
            added = true;
        }
    }
    if (added)
        refresh();
}

// Drafts the initial message, sends it, or holds it back until the chat opens. It runs at the end
// of construction and again from onAccessChanged() when a message was held back; an unset or empty
// message does nothing.
void AgentChatPage::startInitialMessage()
{
    if (!m_options.initialMessage || m_options.initialMessage->isEmpty())
        return;
    const QString message = *m_options.initialMessage;
    // Drafting comes before the checks below because it needs neither a scope nor open access: the
    // text can wait in the composer behind a prompt.
    if (!m_options.autoSendInitialMessage) {
        QTimer::singleShot(0, this, [self = QPointer(this), message] {
            if (self)
                AgentChatInputWidget::setDraftTextIntoKey(*self->m_composerKey, message);
        });
        return;
    }
    if (!m_scope || !m_services.registry)
        return;
    // Behind the sign-in or set-up prompt the message waits for the chat to open, rather than
    // going as a request that cannot succeed.
    if (access() != agent::AssistantAccess::chat) {
        // onAccessChanged() clears this and calls again once the access is chat. The session store
        // has not been consulted by then, so the wait leaves no trace in it.
        m_initialMessageWaitsForAccess = true;
        return;
    }
    const auto sessions = m_services.registry->tryFind<AgentChatSessionStore>();
    const QString key = m_scope->sessionKey();
    // The store decides by session key and text whether this message may go out by itself, and
    // sendInitialMessage() records it under the same pair.
    if (!sessions || !sessions->shouldAutoSendInitialMessage(key, message))
        return;
    // Waits for the event loop, as the draft above does, so the constructor has returned before
    // anything is sent or consent is asked. The store, key and message travel as copies.
    QTimer::singleShot(0, this, [self = QPointer(this), sessions, key, message] {
        if (self)
            runtime::fireAndForget(sendInitialMessage(self, sessions, key, message),
                                   QStringLiteral("Chat initial message"));
    });
}

} // namespace tavrolo::agent_chat
