/*
 * Offers deletion of a chat conversation: a menu with a delete entry, the question that has to be
 * confirmed, and the deletion itself. The menu just carries the callback it is given, so asking
 * first is up to that callback, for which the confirmAndDelete functions are the way in. Those
 * wait for the dialog and then delete through the open session if there is one, otherwise through
 * the history provider. All waiting is done in coroutines, whose by-value parameters keep the
 * entry, the session and the history usable after a suspension.
 */
#include "screens/agent_chat/ui/chat_conversation_menu.h"

#include "common_components/datetime/date_format_helper.h"
#include "features/agent_chat/chat_history_provider.h"
#include "features/agent_chat/chat_text_utils.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/chat_list_icons.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QPointer>

namespace tavrolo::agent_chat {
namespace {

using L10n = l10n::L10n;

} // namespace

QString formatChatConversationTimestamp(const common::DateTime &value)
{
    // The pattern is asked for on each call and nothing is kept here between calls.
    const QString pattern = chatDateOnlyFormat(datetime::DateFormatHelper::datePattern());
    return datetime::DateFormatHelper::formatterFor(pattern)->format(value);
}

QString deleteConversationQuestion(const QString &title)
{
    // The second piece starts with the question mark, so it joins the closing quote without a
    // space: a title of Run plan gives: Are you sure you want to delete "Run plan"? This action
    // cannot be undone.
    const QString quoted = u'"' + title + u'"';
    return L10n::pick(u"Are you sure you want to delete", u"Haluatko varmasti poistaa keskustelun")
           + u' ' + quoted
           + L10n::pick(u"? This action cannot be undone.", u"? Tätä toimintoa ei voi perua.");
}

namespace {

std::vector<kit::TavroloDialogAction<bool>> deleteConfirmationActions()
{
    using Style = kit::TavroloDialogActionStyle;
    // The bool in each action is the dialog's answer when that button is chosen, so true must stay
    // on the delete button.
    return {{L10n::pick(u"Cancel", u"Peruuta"), false, Style::Cancel},
            {L10n::pick(u"Delete", u"Poista"), true, Style::Destructive}};
}

} // namespace

QCoro::Task<bool> confirmDeleteConversation(QWidget *context, QString title)
{
    const std::optional<bool> answer = co_await kit::TavroloDialog::alert<bool>(
        context,
        L10n::pick(u"Delete conversation", u"Poista keskustelu"),
        deleteConversationQuestion(title),
        deleteConfirmationActions());
    // A dialog that ends without an answer counts as a no, so nothing is deleted unless the delete
    // button was chosen.
    co_return answer.value_or(false);
}

QCoro::Task<bool> confirmAndDeleteConversation(QWidget *context,
                                               ConversationMetadata entry,
                                               std::optional<AgentChatSessionHandle> session,
                                               std::shared_ptr<ChatHistoryProvider> history)
{
    // The context is used for the dialog and not touched again afterwards, so the steps below
    // don't need the widget to be still there.
    if (!co_await confirmDeleteConversation(context, entry.title))
        co_return false;
    // With a session, its notifier does the deletion and true means that this call has finished.
    if (session) {
        co_await session->notifier->deleteConversationFromHistory(entry.id);
        co_return true;
    }
    // With neither a session nor a history nothing can be deleted, so the answer is false even
    // though the user confirmed.
    if (!history)
        co_return false;
    const auto deleted = co_await history->deleteConversation(entry.id);
    // A failure is logged and answered with false, which a caller can't tell from a cancelled
    // dialog.
    if (!deleted) {
        logging::getLogger().error(QStringLiteral("[ChatHistory] Could not delete conversation ")
                                   + entry.id + QStringLiteral(": ") + deleted.error());
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> confirmAndDeleteConversationFrom(QPointer<QWidget> context,
                                                   ConversationMetadata entry,
                                                   std::optional<AgentChatSessionHandle> session,
                                                   std::shared_ptr<ChatHistoryProvider> history)
{
    // The widget may have gone before this task starts, and then no question is asked. From here
    // on the plain pointer is handed over, and the yes or no that comes back is dropped.
    if (!context)
        co_return;
    co_await confirmAndDeleteConversation(
        context.data(), std::move(entry), std::move(session), std::move(history));
}

kit::TavroloMenuItem deleteConversationMenuItem(std::function<void()> onDelete)
{
    // The colour is read when the entry is built, so each new menu follows the theme in force at
    // that moment.
    const QColor error = kit::ThemeService::current().app.scheme.error;
    return {.icon = kit::icons::trash,
            .label = L10n::pick(u"Delete", u"Poista"),
            .action = std::move(onDelete),
            .iconColor = error,
            .textColor = error};
}

QCoro::Task<void> showChatConversationContextMenu(QWidget *context,
                                                  std::function<void()> onDelete,
                                                  QWidget *button,
                                                  std::optional<QPoint> pressedAt)
{
    // Haptic pulses have no counterpart on this platform.
    std::vector<kit::TavroloMenuItem> items{deleteConversationMenuItem(std::move(onDelete))};
    // The overlay is taken from the widget the menu belongs to, and the positions below are worked
    // out against this same overlay, so the two must not be mixed.
    QWidget *overlay = kit::OverlayHost::of(button ? button : context);
    kit::ContextMenuOptions options;
    if (button) {
        // With a button the menu hangs on it, on mobile as well; without one, mobile gets a bottom
        // sheet and desktop a menu at the press.
        options.position = kit::anchoredTavroloMenuPosition(button, overlay);
        options.mobilePresentation = kit::MobileMenuPresentation::Anchored;
    } else {
        // The desktop menu needs a position: the point of the press.
        const QPoint at = pressedAt.value_or(context->mapToGlobal(context->rect().center()));
        // The press point is in global coordinates, like the fallback, the centre of the context.
        // The fallback is computed even when a point was given, so the context must not be null on
        // this branch.
        options.position = kit::pointTavroloMenuPosition(at, overlay);
        options.mobilePresentation = kit::MobileMenuPresentation::BottomSheet;
    }
    co_await kit::showTavroloContextMenu(button ? button : context, std::move(items), options);
}

ChatConversationMenuButton::ChatConversationMenuButton(std::function<void()> onDelete,
                                                       double iconSize,
                                                       std::optional<QColor> iconColor,
                                                       QWidget *parent)
    : QWidget(parent)
    , m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("conversation-menu-button"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The icon button is a child of this widget, so Qt deletes it along with the owner that its
    // press handler captures.
    m_button =
        new kit::TavroloIconButton(chat_icons::moreOptions,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed = [this] { open(); },
                                    .tooltip = L10n::pick(u"Chat options", u"Keskusteluvalinnat"),
                                    .iconSize = iconSize,
                                    .color = iconColor},
                                   this);
    layout->addWidget(m_button);
}

void ChatConversationMenuButton::open()
{
    // The callback is copied rather than moved, so the button can be pressed again. The press
    // handler can't wait, so the menu runs on as a task of its own.
    runtime::fireAndForget(showChatConversationContextMenu(this, m_onDelete, m_button),
                           QStringLiteral("conversation menu"));
}

} // namespace tavrolo::agent_chat
