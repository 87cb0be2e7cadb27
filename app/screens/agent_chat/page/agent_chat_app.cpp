/*
 * Assembles an assistant chat from a stored session, a service of its own and a page, and takes it
 * apart exactly once. The constructor finds the session by key, builds the service on that
 * session's notifier, creates a conversation if one is needed and then builds the widgets. Loading
 * the history and a stored conversation waits for the event loop. The notifier belongs to the
 * session and can outlive this object, while the service is disposed with it.
 */
#include "screens/agent_chat/page/agent_chat_app.h"

#include "features/agent_chat/agent_chat_provider.h"
#include "features/agent_chat/agent_chat_session_store.h"
#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/chat_history_provider.h"
#include "features/agent_chat/service/agent_chat_service.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/page/agent_chat_page.h"

#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace tavrolo::agent_chat {

namespace {

constexpr auto newChatTitle = "New Chat";

// The conversation's context: the host's entries, then the chat's widget mode over any entry
// of that name.
Json conversationContextOf(const EmbeddedAgentChatOptions &options)
{
    // Anything but a JSON object, such as null or an array, is replaced by an empty object, so the
    // key below can be written. With an empty widgetMode, a host entry "widget_mode": "panel" ends
    // up as "embed".
    Json context =
        options.conversationContext.is_object() ? options.conversationContext : Json::object();
    context["widget_mode"] =
        (options.widgetMode.isEmpty() ? QStringLiteral("embed") : options.widgetMode).toStdString();
    return context;
}

AgentChatPageOptions pageOptionsOf(const EmbeddedAgentChatOptions &options)
{
    AgentChatPageOptions page;
    page.initialMessage = options.initialMessage;
    page.autoSendInitialMessage = options.autoSendInitialMessage;
    page.showSuggestions = options.showSuggestionChips;
    page.dockComposer = options.dockComposer;
    // An empty placeholder leaves the page's default text in place.
    if (!options.placeholder.isEmpty())
        page.inputPlaceholder = options.placeholder;
    page.messageTransformer = options.messageDecorator;
    page.initialAttachments = options.initialAttachments;
    page.onHasMessagesChanged = options.onHasMessagesChanged;
    page.emptyConversation = options.emptyConversation;
    page.showAppBar = options.showAppBar;
    if (options.mentionsOnAllDomains)
        page.mentionConfig = AgentMentionConfig{};
    return page;
}

// Here and in openStored() the shared pointer is taken by value, so the coroutine keeps its object
// alive while suspended, even if the chat closes meanwhile.
QCoro::Task<void> loadHistory(std::shared_ptr<ChatHistoryProvider> history)
{
    co_await history->initialize();
}

QCoro::Task<void> openStored(std::shared_ptr<AgentChatStateNotifier> notifier, QString id)
{
    (void)co_await notifier->loadConversationFromHistory(std::move(id));
}

} // namespace

AgentChatApp::AgentChatApp(EmbeddedAgentChatOptions options,
                           runtime::ServiceRegistry &registry,
                           QWidget *parent,
                           std::optional<AgentChatPageServices> pageServices)
    : m_options(std::move(options))
    , m_sessions(registry.tryFind<AgentChatSessionStore>())
{
    // Thrown before any widget is created, so a failed construction leaves nothing in the parent.
    if (!m_sessions)
        throw std::logic_error("The chat sessions are not registered.");
    const auto history = registry.tryFind<ChatHistoryProvider>();
    const std::shared_ptr<AgentChatSession> session = m_sessions->getOrCreate(m_options.sessionKey);
    m_notifier = session->notifier;
    if (history)
        m_notifier->setHistoryProvider(history);
    m_service = std::make_shared<AgentChatService>(m_notifier, registry);
    // Read before initialize(), so whatever that call does to the state cannot change the decision
    // below.
    const bool sessionWasEmpty = m_notifier->state().conversations.empty();
    m_notifier->initialize();
    // A conversation id takes precedence: even with startNewConversation set, none is created,
    // because the stored one is opened later.
    if ((m_options.startNewConversation || sessionWasEmpty) && !m_options.conversationId)
        createConversation();

    m_root = new QWidget(parent);
    m_root->setObjectName(m_options.viewKey.isEmpty() ? QStringLiteral("agent_chat_app")
                                                      : m_options.viewKey);
    auto *column = new QVBoxLayout(m_root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    new AgentChatProvider(
        m_notifier, m_options.sessionKey, m_service, m_options.widgetActions, m_root);
    m_page = new AgentChatPage(pageOptionsOf(m_options),
                               pageServices ? std::move(*pageServices)
                                            : AgentChatPageServices::of(registry),
                               m_root);
    column->addWidget(m_page);
    // The view may go before this object: the chat ends with whichever goes first.
    m_rootGone = QObject::connect(m_root, &QObject::destroyed, [this] { dispose(); });

    // Runs once control is back in the event loop. With m_root as the context object, the call is
    // dropped if the view goes first, and the captures leave out this object, which may be gone by
    // then. The two tasks are started one after the other, and neither waits for the other to
    // finish.
    QTimer::singleShot(
        0, m_root, [root = m_root, history, notifier = m_notifier, id = m_options.conversationId] {
            if (!root)
                return;
            if (history)
                runtime::fireAndForget(loadHistory(history), QStringLiteral("Chat history"));
            if (id)
                runtime::fireAndForget(openStored(notifier, *id), QStringLiteral("Stored chat"));
        });
}

AgentChatApp::~AgentChatApp()
{
    // The connection has no receiver object that would end it, so it must be cut here; otherwise a
    // view destroyed later would call dispose() on a dead object.
    QObject::disconnect(m_rootGone);
    dispose();
}

void AgentChatApp::dispose()
{
    if (m_disposed)
        return;
    // Set first, so that a second call, from the view or the destructor, returns at once. The
    // order below matters too: the turn is cancelled while the service still works, and the
    // session is cleared last.
    m_disposed = true;
    // A turn whose chat goes with its session has no one to answer: it stops, and the code runs
    // it started end with it. A kept chat's turn goes on, to be read when the chat opens again.
    if (!m_options.keepSession && m_notifier->state().isLoading)
        m_service->cancelCurrentStreamingRequest();
    m_service->dispose();
    if (!m_options.keepSession)
        m_sessions->clear(m_options.sessionKey);
}

void AgentChatApp::createConversation()
{
    m_notifier->createConversation(QString::fromLatin1(newChatTitle),
                                   conversationContextOf(m_options));
}

void AgentChatApp::setAttachments(std::vector<WidgetAttachment> attachments)
{
    // The pointer turns null when the view is destroyed, and attachments arriving after that are
    // dropped.
    if (!m_page)
        return;
    std::vector<AgentAttachment> incoming(attachments.begin(), attachments.end());
    m_page->mergeIncomingAttachments(incoming);
}

void AgentChatApp::setToolOverrides(ToolOverrides overrides)
{
    if (!m_disposed)
        m_service->setToolOverrides(std::move(overrides));
}

void AgentChatApp::startNewConversation()
{
    if (m_disposed)
        return;
    // Unlike dispose(), this stops a running turn even when the session is kept.
    if (m_notifier->state().isLoading)
        m_service->cancelCurrentStreamingRequest();
    createConversation();
}

EmbeddedAgentChatFactory agentChatAppFactory(runtime::ServiceRegistry &registry)
{
    // The registry is captured by reference, so it has to outlive the factory and its copies.
    return {[&registry](EmbeddedAgentChatOptions options,
                        QWidget *parent) -> std::unique_ptr<EmbeddedAgentChat> {
        try {
            return std::make_unique<AgentChatApp>(std::move(options), registry, parent);
        } catch (const std::exception &error) {
            // Hosts show no chat rather than a chat that cannot answer.
            logging::getLogger().warning(QStringLiteral("No chat: ")
                                         + QString::fromUtf8(error.what()));
            return nullptr;
        }
    }};
}

} // namespace tavrolo::agent_chat
