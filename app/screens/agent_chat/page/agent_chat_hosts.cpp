/*
 * Turns a set of chat options into a widget that a host can place in its own layout. The two
 * option builders differ mainly in the session they name: one uses the shared primary key, the
 * other derives a key from the time passed in. The registered factory is looked up on each call,
 * and the view takes ownership of the chat it makes.
 */
#include "screens/agent_chat/page/agent_chat_hosts.h"

#include "runtime/service_registry.h"

#include <QVBoxLayout>

namespace tavrolo::agent_chat {

EmbeddedChatView::EmbeddedChatView(std::unique_ptr<EmbeddedAgentChat> chat, QWidget *parent)
    : QWidget(parent)
    , m_chat(std::move(chat))
{
    setObjectName(QStringLiteral("agent_chat_view"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget *view = m_chat->widget();
    view->setParent(this);
    column->addWidget(view);
}

EmbeddedChatView::~EmbeddedChatView() = default;

EmbeddedAgentChatOptions mainChatOptions(bool startNewConversation)
{
    EmbeddedAgentChatOptions options;
    options.sessionKey = QString::fromLatin1(kPrimaryChatSessionKey);
    options.widgetMode = QStringLiteral("embed");
    options.keepSession = true;
    options.showSuggestionChips = true;
    options.startNewConversation = startNewConversation;
    options.autoSendInitialMessage = true;
    options.dockComposer = false;
    options.mentionsOnAllDomains = true;
    return options;
}

EmbeddedAgentChatOptions paletteChatOptions(const QString &query, qint64 nowMilliseconds)
{
    EmbeddedAgentChatOptions options = mainChatOptions(true);
    // A time of 1700000000000 gives the key agent_chat_1700000000000; the same millisecond gives
    // the same key.
    options.sessionKey = QStringLiteral("agent_chat_") + QString::number(nowMilliseconds);
    options.showAppBar = true;
    // Trimming only decides whether there is a query at all; the text itself is passed on
    // untrimmed.
    if (!query.trimmed().isEmpty())
        options.initialMessage = query;
    return options;
}

EmbeddedChatView *
makeChatView(EmbeddedAgentChatOptions options, runtime::ServiceRegistry &registry, QWidget *parent)
{
    const auto factory = registry.tryFind<EmbeddedAgentChatFactory>();
    if (!factory || !factory->create)
        return nullptr;
    auto chat = factory->create(std::move(options), nullptr);
    // A chat without a widget is refused here, because the view's constructor uses the widget
    // unchecked.
    if (!chat || !chat->widget())
        return nullptr;
    return new EmbeddedChatView(std::move(chat), parent);
}

} // namespace tavrolo::agent_chat
