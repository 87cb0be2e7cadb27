/*
 * Runs the assistant's chat inside the widget editor and feeds its results into the
 * AddEditWidgetController being edited. Results arrive by two routes: a tool call from the
 * assistant is answered by applyWidgetToolCall, and the user's "Apply changes" action goes through
 * acceptWidgetChange. The chat is built in the constructor, but its tool overrides follow on a
 * later event loop turn. The overrides are held under the tab's owner name and the session under
 * its state key, and the destructor clears both with those same strings. Callbacks reach the
 * editor and the tab through QPointer, since either may be gone when they run.
 */
#include "screens/home/widget_add/ai_widget_editing_chat.h"

#include "features/agent/agent_tool_registry.h"
#include "features/agent/tool_override_scope.h"
#include "features/agent/widget_generation.h"
#include "features/agent_chat/agent_chat_session_store.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "screens/home/widget_add/add_edit_widget_controller.h"
#include "screens/home/widget_add/ai_widget_message_decorator.h"
#include "screens/home/widget_add/ai_widget_tool.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace tavrolo::home_widget_add {

using agent_chat::ToolMap;
using l10n::L10n;

namespace {

/// Owners of overrides must never meet: one number per tab made.
int nextOwnerNumber()
{
    // Counts up without a lock, so tabs must be made on one thread. The first tab gets 1 and the
    // owner name "widget_editor_ai_chat_1".
    static int made = 0;
    return ++made;
}

// The parameters are taken by value so that the coroutine frame owns them. The editor may already
// be null here and is passed on as such; the validator is dereferenced unchecked and must be set.
QCoro::Task<ToolMap> answerInEditor(QPointer<AddEditWidgetController> editor,
                                    std::shared_ptr<agent::GeneratedWidgetValidator> validator,
                                    ToolMap arguments)
{
    // Answered at once on the UI thread: nothing is awaited while the editor is used.
    co_return applyWidgetToolCall(arguments, editor.data(), *validator);
}

} // namespace

// The chat factory and the validator are required, and without them there is no AI editing. The
// override scope and the session store may be null, so their users test them first.
std::optional<AiWidgetEditingServices>
findAiWidgetEditingServices(runtime::ServiceRegistry &registry)
{
    const auto chats = registry.tryFind<agent_chat::EmbeddedAgentChatFactory>();
    auto validator = registry.tryFind<agent::GeneratedWidgetValidator>();
    if (!chats || !chats->create || !validator)
        return std::nullopt;
    return AiWidgetEditingServices{.chats = *chats,
                                   .validator = std::move(validator),
                                   .overrides = registry.tryFind<agent::AgentToolOverrideScope>(),
                                   .sessions =
                                       registry.tryFind<agent_chat::AgentChatSessionStore>()};
}

QString widgetEditorChatStateKey(const AddEditWidgetController &editor)
{
    // A widget with id "w7" gives "agent_chat_widget_add_w7". The view key below has the shorter
    // prefix, "agent_chat_w7", so the two stay distinct.
    return QStringLiteral("agent_chat_widget_add_") + editor.currentWidget().id();
}

agent_chat::EmbeddedAgentChatOptions
widgetEditorChatOptions(AddEditWidgetController &editor,
                        agent_chat::RenderedWidgetAction acceptChange)
{
    // The message decorator can outlive the editor; once this pointer is null, messages go out
    // undecorated.
    const QPointer<AddEditWidgetController> shown(&editor);
    const QString hint =
        editor.isAdding()
            ? L10n::pick(u"e.g., \"Create a heart rate chart\" or \"Show my weekly activity\"",
                         u"esim. \"Luo sykekaavio\" tai \"Näytä viikoittainen aktiivisuuteni\"")
            : L10n::pick(u"Describe the changes...", u"Kuvaile muutokset...");
    return {
        .sessionKey = widgetEditorChatStateKey(editor),
        .placeholder = hint,
        .widgetMode = QStringLiteral("embed"),
        .keepSession = false,
        .showAppBar = false,
        .showSuggestionChips = false,
        .embedded = true,
        .viewKey = QStringLiteral("agent_chat_") + editor.currentWidget().id(),
        .conversationContext = {{"modules", {"dashboard"}}, {"widget_mode", "embed"}},
        .startNewConversation = true,
        .messageDecorator =
            [shown](const QString &message) {
                // The widget as it is when the message goes, not when the chat opened.
                return shown ? decorateWidgetEditorMessage(message, shown->currentWidget())
                             : message;
            },
        .emptyConversation = [](QWidget *parent) -> QWidget * { return new QWidget(parent); },
        .widgetActions = {.customActions = {std::move(acceptChange)},
                          .defaultActions = false,
                          .hideEmbeddedWidgets = true},
    };
}

agent_chat::ToolOverrides
widgetEditorToolOverrides(AddEditWidgetController &editor,
                          std::shared_ptr<agent::GeneratedWidgetValidator> validator)
{
    const QPointer<AddEditWidgetController> shown(&editor);
    return {{agent::createOrUpdateDashboardWidgetTool,
             [shown, validator = std::move(validator)](ToolMap arguments) {
                 // The validator is copied, not moved, because the same override can be called
                 // many times.
                 return answerInEditor(shown, validator, std::move(arguments));
             }}};
}

AiWidgetEditingChat::AiWidgetEditingChat(AddEditWidgetController &editor,
                                         AiWidgetEditingServices services,
                                         QWidget *parent)
    : QWidget(parent)
    , m_editor(&editor)
    , m_services(std::move(services))
    , m_owner(QStringLiteral("widget_editor_ai_chat_%1").arg(nextOwnerNumber()))
    , m_stateKey(widgetEditorChatStateKey(editor))
{
    setObjectName(QStringLiteral("widgetEditorAiChat"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The action is handed over to the chat, so it checks that the tab still exists before using
    // it.
    const QPointer<AiWidgetEditingChat> self(this);
    agent_chat::RenderedWidgetAction accept{
        .id = QStringLiteral("accept_change"),
        .icon = QStringLiteral("check"),
        .label = L10n::pick(u"Apply changes to widget", u"Toteuta muutokset widgettiin"),
        .action = [self](const agent_chat::AgentRenderedWidget &widget) {
            if (self)
                self->acceptChange(widget);
        }};
    m_chat = m_services.chats.create(widgetEditorChatOptions(editor, std::move(accept)), this);
    // The factory may return null. The tab then stays empty, and create() detects this and
    // discards it.
    if (m_chat)
        column->addWidget(m_chat->widget(), 1);
    // The chat takes its overrides once it has drawn its first frame.
    QTimer::singleShot(0, this, [this] { installToolOverrides(); });
}

AiWidgetEditingChat::~AiWidgetEditingChat()
{
    // The chat goes first, while its overrides and session still exist. Left to member
    // destruction, it would outlive both clear calls.
    m_chat.reset();
    if (m_services.overrides)
        m_services.overrides->clear(m_owner);
    if (m_services.sessions)
        m_services.sessions->clear(m_stateKey);
}

QWidget *AiWidgetEditingChat::create(AddEditWidgetController &editor, QWidget *parent)
{
    auto services = findAiWidgetEditingServices(editor.registry());
    if (!services)
        return nullptr;
    auto *tab = new AiWidgetEditingChat(editor, std::move(*services), parent);
    if (!tab->m_chat) {
        // Deleting the tab also cancels the pending timer call, so no overrides get installed for
        // it.
        delete tab;
        return nullptr;
    }
    return tab;
}

void AiWidgetEditingChat::installToolOverrides()
{
    // The editor may have been closed or destroyed between construction and this delayed call.
    if (!m_editor || m_editor->isClosed())
        return;
    agent_chat::ToolOverrides overrides =
        widgetEditorToolOverrides(*m_editor, m_services.validator);
    // The scope is served before the chat, because the chat's call moves the overrides away.
    if (m_services.overrides)
        m_services.overrides->install(m_owner, overrides);
    if (m_chat)
        m_chat->setToolOverrides(std::move(overrides));
}

void AiWidgetEditingChat::acceptChange(const agent_chat::AgentRenderedWidget &widget)
{
    if (!m_editor)
        return;
    // The controller is changed inside this call; what follows only reports the outcome to the
    // user.
    const AcceptedWidgetFeedback feedback = acceptWidgetChange(widget.widgetConfig, *m_editor);
    const QString text = kit::formatTavroloSnackbarMessage(feedback.title, feedback.text);
    if (feedback.kind == AcceptedWidgetFeedback::Kind::Success)
        kit::showTavroloSuccessSnackbar(this, text);
    else
        kit::showTavroloErrorSnackbar(this, text);
}

} // namespace tavrolo::home_widget_add
