/*
 * Builds the button row at the end of a chat's top bar, and carries out its actions: new chat,
 * history, copy, privacy information and deletion. The wide row has a button for most of these,
 * while the narrow one routes them through the options menu, and both forms end in the same
 * methods. The conversation actions look up the chat session when they run instead of keeping one,
 * and they cope with finding none. Dialogs, sheets and menus run as coroutines started from button
 * callbacks, so code that may run later holds a QPointer and checks it first.
 */
#include "screens/agent_chat/ui/agent_chat_app_bar_actions.h"

#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/service/agent_chat_service.h"
#include "l10n/l10n.h"
#include "platform/clipboard.h"
#include "platform/url_launcher.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/chat_conversation_menu.h"
#include "screens/agent_chat/ui/chat_history_dropdown.h"
#include "screens/agent_chat/ui/chat_history_sheet.h"
#include "screens/agent_chat/ui/chat_list_icons.h"
#include "screens/agent_chat/ui/conversation_transcript.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {
namespace {

using L10n = l10n::L10n;

// Gives the refusals of copy and delete the same look: an Info snackbar whose text is put together
// from the title "Info" and the message.
void showHeaderInfo(QWidget *context, const QString &message)
{
    kit::showTavroloSnackbar(context,
                             kit::formatTavroloSnackbarMessage(QStringLiteral("Info"), message),
                             kit::SnackbarType::Info);
}

// Builds the dialog's body without a parent, and showPrivacyInfo passes it straight to the dialog.
// The callback is moved into the link button, so whatever it captures has to cope with being
// called for as long as the dialog is open.
QWidget *privacyInfoContent(std::function<void()> openPolicy)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("privacy-info"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(0);
    const kit::ThemeTokens &theme = currentTheme();
    // The layout's own spacing is 0, so gapAbove is the whole distance between two lines. The
    // heading gets 16 above it at weight 600, the first bullet 10 and the later ones 4, each at
    // the default weight 400. A gap of 0 adds no spacer, as for the opening paragraph.
    const auto line = [&](const QString &text, int gapAbove, int weight = 400) {
        if (gapAbove > 0)
            column->addSpacing(gapAbove);
        column->addWidget(
            makeSurfaceLabel(text, theme.app.text.bodyMedium.withWeight(weight), 0.9));
    };
    line(QStringLiteral("When using the AI chat feature, your messages are sent to the AI model "
                        "for processing. Chat history is stored locally on your device."),
         0);
    line(QStringLiteral("Important details:"), 16, 600);
    line(QStringLiteral("• Chat history is stored locally on your device"), 10);
    line(QStringLiteral("• Your data is not stored on Tavrolo servers after the session"), 4);
    line(QStringLiteral("• Data is not permanently stored remotely"), 4);
    column->addSpacing(20);
    auto *link = new kit::TavroloTextIconButton(chat_icons::externalLink,
                                                QStringLiteral("View our Privacy Policy"),
                                                std::move(openPolicy),
                                                content);
    link->setObjectName(QStringLiteral("privacy-policy-link"));
    column->addWidget(link, 0, Qt::AlignHCenter);
    return content;
}

// The single button yields true, which showPrivacyInfo discards; the dialog is only there to be
// read.
kit::TavroloDialogOptions<bool> privacyInfoOptions()
{
    return {.title = QStringLiteral("AI Chat Feature Information"),
            .actions = std::vector<kit::TavroloDialogAction<bool>>{
                {QStringLiteral("Got it"), true, kit::TavroloDialogActionStyle::Primary}}};
}

// The name becomes the button's object name, read as Latin-1, so keep it to plain ASCII.
kit::TavroloIconButton *headerIconButton(kit::Icon icon,
                                         const QString &tooltip,
                                         const char *name,
                                         std::function<void()> onPressed,
                                         QWidget *parent)
{
    auto *button = new kit::TavroloIconButton(
        icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(onPressed), .tooltip = tooltip, .iconSize = 16},
        parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

std::vector<kit::TavroloMenuItem>
ChatMenuActions::getMenuActions(QWidget *context, const AgentChatHeaderServices &services)
{
    // The entry can be chosen after the widget that asked for it is gone. The action therefore
    // holds a guarded pointer and its own copy of the services, not the reference passed in.
    const QPointer<QWidget> guard(context);
    return {{.icon = kit::icons::trash,
             .label = L10n::pick(u"Delete conversation", u"Poista keskustelu"),
             .action = [guard, services] {
                 if (guard)
                     runtime::fireAndForget(
                         confirmDeleteCurrentConversation(guard.data(), services),
                         QStringLiteral("delete conversation"));
             }}};
}

// Takes the services by value because a coroutine keeps its parameters in its frame, whereas a
// reference could dangle once the caller has moved on while the question is still open.
QCoro::Task<void>
ChatMenuActions::confirmDeleteCurrentConversation(QWidget *context,
                                                  AgentChatHeaderServices services)
{
    const QPointer<QWidget> guard(context);
    const std::optional<AgentChatSessionHandle> session = services.resolveSession(context);
    // Covers both a missing session and a session with no open conversation. Nothing has been
    // awaited yet, so the raw context pointer can still be used for the notice.
    if (!session || !session->state().currentConversation) {
        showHeaderInfo(
            context,
            L10n::pick(u"No conversation available to delete", u"Ei poistettavaa keskustelua"));
        co_return;
    }
    // Copied before the wait, since the session's current conversation may change while the
    // question is open. The id deleted below is thus that of the conversation whose title was
    // shown, even if another one has been opened meanwhile.
    const AgentConversation conversation = *session->state().currentConversation;
    const bool confirmed = co_await confirmDeleteConversation(context, conversation.title());
    // The guard is tested after the wait because the widget may have been destroyed during it; in
    // that case even a confirmed deletion is dropped.
    if (!confirmed || !guard)
        co_return;
    co_await session->notifier->deleteConversationFromHistory(conversation.id());
}

AgentChatAppBarActions::AgentChatAppBarActions(AgentChatHeaderServices services,
                                               bool isMobile,
                                               QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_isMobile(isMobile)
{
    setObjectName(QStringLiteral("agent-chat-app-bar-actions"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(4);
    // What the narrow layout leaves out here has to be offered by menuItems instead, so a control
    // added to this branch needs an entry there too. The callbacks can capture this directly
    // because the widgets are children of the row and are destroyed with it.
    if (!isMobile) {
        row->addWidget(new ChatHistoryDropdown(
            m_services,
            {.onConversationLoaded = [] {}, .onNewChat = [this] { startNewConversation(); }},
            this));
        row->addWidget(headerIconButton(
            chat_icons::copy,
            L10n::pick(u"Copy conversation", u"Kopioi keskustelu"),
            "chat-copy-button",
            [this] { copyCurrentConversationToClipboard(); },
            this));
        row->addWidget(headerIconButton(
            kit::icons::info,
            L10n::pick(u"Information", u"Tietoa"),
            "chat-info-button",
            [this] { runtime::fireAndForget(showPrivacyInfo(), QStringLiteral("privacy info")); },
            this));
    }
    // Created in both layouts and added last, so it sits rightmost. The pointer is kept because
    // openOptionsMenu uses the button as the menu's anchor.
    m_options = headerIconButton(
        chat_icons::moreOptions,
        L10n::pick(u"Chat options", u"Keskusteluvalinnat"),
        "chat-options-button",
        [this] { openOptionsMenu(); },
        this);
    row->addWidget(m_options);
}

void AgentChatAppBarActions::startNewConversation()
{
    const std::optional<AgentChatSessionHandle> session = m_services.resolveSession(this);
    if (!session)
        return;
    AgentChatService::startNewConversationOn(*session->notifier, QStringLiteral("New Chat"));
}

void AgentChatAppBarActions::copyCurrentConversationToClipboard()
{
    const std::optional<AgentChatSessionHandle> session = m_services.resolveSession(this);
    // One branch is a temporary, so the conditional produces a value of its own and the reference
    // keeps it alive to the end of the method. Without a session it is an empty optional, which
    // the next test handles.
    const auto &current =
        session ? session->state().currentConversation : std::optional<AgentConversation>();
    // The order matters: the optional is tested before its messages are read. A conversation
    // without messages and a missing clipboard service lead to the same notice as having no
    // conversation.
    if (!current || current->messages().empty() || !m_services.clipboard) {
        showHeaderInfo(
            this,
            L10n::pick(u"No conversation available to copy", u"Ei keskustelua kopioitavaksi"));
        return;
    }
    m_services.clipboard->setText(conversationToPlainText(*current));
    kit::showTavroloSnackbar(
        this,
        kit::formatTavroloSnackbarMessage(
            QStringLiteral("Success"),
            L10n::pick(u"Conversation copied to clipboard", u"Keskustelu kopioitu leikepöydälle")),
        kit::SnackbarType::Success);
}

QCoro::Task<void> AgentChatAppBarActions::showPrivacyInfo()
{
    // The link in the dialog may be pressed when this row no longer exists; the press then does
    // nothing.
    const QPointer<AgentChatAppBarActions> self(this);
    const auto openPolicy = [self] {
        if (self)
            self->launchPrivacyPolicy();
    };
    co_await kit::TavroloDialog::show<bool>(
        this, privacyInfoContent(openPolicy), privacyInfoOptions());
}

void AgentChatAppBarActions::launchPrivacyPolicy()
{
    const QUrl url(m_services.privacyPolicyUrl);
    // The tests short-circuit from left to right, so launch is tried only with a launcher, a valid
    // address and a positive canLaunch. If any step fails, control falls through to the notice.
    const std::shared_ptr<platform::UrlLauncher> launcher = m_services.urlLauncher;
    // A launcher that claims it can open the page and then fails says so too.
    if (launcher && url.isValid() && launcher->canLaunch(url) && launcher->launch(url))
        return;
    kit::showTavroloSnackbar(
        this, QStringLiteral("Could not open privacy policy link"), kit::SnackbarType::Info);
}

QCoro::Task<void> AgentChatAppBarActions::showHistorySheet()
{
    // The sheet keeps this callback while it is open, so it checks that the row still exists
    // before starting a conversation.
    const QPointer<AgentChatAppBarActions> self(this);
    const auto newChat = [self] {
        if (self)
            self->startNewConversation();
    };
    co_await showAgentChatHistorySheet(this, m_services, newChat);
}

// Builds a fresh list on each call. Narrow gives five entries: new chat, history, copy,
// information and delete. Wide gives only delete, as the other actions have their own controls in
// the row.
std::vector<kit::TavroloMenuItem> AgentChatAppBarActions::menuItems()
{
    std::vector<kit::TavroloMenuItem> items;
    if (m_isMobile) {
        const QPointer<AgentChatAppBarActions> self(this);
        // Wraps an action so that it runs only while the row exists. It takes a plain function
        // pointer, so the lambdas passed in cannot capture anything and must reach the row through
        // their parameter, which keeps an unguarded this out of the menu.
        const auto run = [self](void (*action)(AgentChatAppBarActions &)) {
            return [self, action] {
                if (self)
                    action(*self);
            };
        };
        items.push_back(
            {.icon = kit::icons::plus,
             .label = L10n::pick(u"New chat", u"Uusi keskustelu"),
             .action = run([](AgentChatAppBarActions &a) { a.startNewConversation(); })});
        items.push_back({.icon = chat_icons::history,
                         .label = L10n::pick(u"Chat history", u"Keskusteluhistoria"),
                         .action = run([](AgentChatAppBarActions &a) {
                             runtime::fireAndForget(a.showHistorySheet(),
                                                    QStringLiteral("chat history sheet"));
                         })});
        items.push_back({.icon = chat_icons::copy,
                         .label = L10n::pick(u"Copy conversation", u"Kopioi keskustelu"),
                         .action = run([](AgentChatAppBarActions &a) {
                             a.copyCurrentConversationToClipboard();
                         })});
        items.push_back({.icon = kit::icons::info,
                         .label = L10n::pick(u"Information", u"Tietoa"),
                         .action = run([](AgentChatAppBarActions &a) {
                             runtime::fireAndForget(a.showPrivacyInfo(),
                                                    QStringLiteral("privacy info"));
                         })});
    }
    // The loop keeps the returned temporary vector alive until it ends, so its entries can be
    // moved out. They come last, which puts deletion at the bottom of the narrow menu.
    for (kit::TavroloMenuItem &shared : ChatMenuActions::getMenuActions(this, m_services))
        items.push_back(std::move(shared));
    return items;
}

void AgentChatAppBarActions::openOptionsMenu()
{
    kit::ContextMenuOptions options;
    options.position = kit::anchoredTavroloMenuPosition(m_options, kit::OverlayHost::of(m_options));
    // The presentation follows the layout chosen at construction: an action sheet for the narrow
    // row, a menu at the computed position for the wide one.
    options.mobilePresentation = m_isMobile ? kit::MobileMenuPresentation::ActionSheet
                                            : kit::MobileMenuPresentation::Anchored;
    // The entries are rebuilt for each opening, so their labels are picked at that moment. The
    // call does not wait for the menu to close.
    runtime::fireAndForget(kit::showTavroloContextMenu(m_options, menuItems(), options),
                           QStringLiteral("chat options menu"));
}

} // namespace tavrolo::agent_chat
