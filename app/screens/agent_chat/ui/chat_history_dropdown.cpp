/*
 * Shows the stored conversations in two places: a small popup under the header button and a large
 * searchable dialog. ChatHistoryDropdown drives both; it opens the surfaces, resolves the session
 * and runs the load and delete coroutines, while the two content widgets build the rows and report
 * presses through their Actions. The popup follows the history's changed signal and swaps its
 * body, and the dialog fills its list through rebuild(). Surfaces and coroutines can outlive the
 * widget that started them, so callbacks hold QPointers and test them before use.
 */
#include "screens/agent_chat/ui/chat_history_dropdown.h"

#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/chat_history_provider.h"
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/chat_conversation_menu.h"
#include "screens/agent_chat/ui/chat_history_day_groups.h"
#include "screens/agent_chat/ui/chat_history_entry.h"
#include "screens/agent_chat/ui/chat_list_icons.h"
#include "screens/agent_chat/ui/chat_list_parts.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {
namespace {

using L10n = l10n::L10n;

// Gives nullopt both without a session and for a session with no current conversation. The rows
// compare this with their own id, and an empty optional never equals an id, so no row is marked as
// open then.
std::optional<QString> openIdOf(const std::optional<AgentChatSessionHandle> &session)
{
    if (!session || !session->state().currentConversation)
        return std::nullopt;
    return session->state().currentConversation->id();
}

QWidget *makeGroupLabel(const QString &text, bool first)
{
    auto *label = new PlainTextLine(
        text,
        [](const kit::ThemeTokens &theme) {
            kit::TextStyle style = theme.app.text.labelSmall.withWeight(600);
            style.letterSpacing = 0.5;
            return style;
        },
        [](const kit::ThemeTokens &theme) {
            return kit::withOpacityScaled(theme.app.scheme.onSurface, 0.55);
        });
    label->setObjectName(QStringLiteral("history-group-label"));
    if (first)
        return label;
    // Room above every group but the first.
    auto *spaced = new QWidget;
    auto *column = new QVBoxLayout(spaced);
    column->setContentsMargins(0, 8, 0, 0);
    column->addWidget(label);
    return spaced;
}

kit::TavroloDialogOptions<bool> historyDialogOptions()
{
    return {
        .title = L10n::pick(u"Chat history", u"Keskusteluhistoria"),
        .actions =
            std::vector<kit::TavroloDialogAction<bool>>{{L10n::pick(u"Close", u"Sulje"),
                                                         std::nullopt,
                                                         kit::TavroloDialogActionStyle::Cancel}},
        .maxWidth = 720};
}

} // namespace

// The parameter openIdOf hides the helper function of that name and holds its result. It is fixed
// for the popup's life: a conversation opened elsewhere meanwhile does not move the mark.
RecentChatsPopupContent::RecentChatsPopupContent(const ChatHistoryProvider &history,
                                                 std::optional<QString> openIdOf,
                                                 Actions actions,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("recent-chats-popup"));
    setFixedHeight(contentHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(14, 8, 8, 8);
    header->addWidget(
        new PlainTextLine(
            L10n::pick(u"Recent chats", u"Viimeaikaiset keskustelut"),
            [](const kit::ThemeTokens &theme) { return theme.app.text.titleSmall.withWeight(600); },
            [](const kit::ThemeTokens &theme) { return theme.app.scheme.onSurface; }),
        1);
    auto *newChat =
        new kit::TavroloIconButton(kit::icons::plus,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed =
                                        [this] {
                                            // The actions may be left empty, and calling an empty
                                            // std::function throws, hence the test before the call
                                            // here and in the other handlers.
                                            if (m_actions.newChat)
                                                m_actions.newChat();
                                        },
                                    .tooltip = L10n::pick(u"New chat", u"Uusi keskustelu"),
                                    .iconSize = 16},
                                   this);
    newChat->setObjectName(QStringLiteral("recent-chats-new"));
    header->addWidget(newChat);
    column->addLayout(header);
    column->addWidget(new ListDivider(this));

    // Must be set before showEntries, whose rows compare their ids with it.
    m_openId = std::move(openIdOf);
    showEntries(history);
    // Opened before the first load ended (just after a start, say), the popup fills in once the
    // history is read, rather than staying empty until it is opened again.
    connect(
        &history, &ChatHistoryProvider::changed, this, [this, &history] { showEntries(history); });
}

// Runs once from the constructor and again on each change of the history. It replaces the whole
// body, footer included, because the footer's count depends on the same entries; the header with
// "New chat" stays untouched.
void RecentChatsPopupContent::showEntries(const ChatHistoryProvider &history)
{
    const std::vector<ConversationMetadata> &entries = history.conversations();
    // Only a load with nothing to show yet gets the spinner. When 12 entries are held and a
    // refresh runs, spinning is false and the rows stay up.
    const bool spinning = history.isLoading() && entries.empty();
    // A refresh that found what is shown keeps the rows (and a press on one) as they are.
    if (m_body && spinning == m_spinning && entries == m_shown)
        return;
    // The early return needs the m_body test: m_shown starts empty and m_spinning false, which
    // equals an empty, idle history, so without it the first call would build nothing. What is
    // stored here is the whole list, not just the six rows, so a seventh entry also triggers a
    // rebuild and updates the footer count.
    m_shown = entries;
    m_spinning = spinning;
    if (m_body) {
        // Deferred: the change may come from a handler of a widget inside the old body.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    m_entries = nullptr;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (spinning) {
        auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium);
        column->addStretch(1);
        column->addWidget(spinner, 0, Qt::AlignCenter);
        column->addStretch(1);
    } else if (entries.empty()) {
        column->addWidget(
            makeListEmptyState(chat_icons::emptyHistory,
                               32,
                               L10n::pick(u"No previous conversations", u"Ei aiempia keskusteluja"),
                               L10n::pick(u"Start a new chat and it will show up here.",
                                          u"Aloita uusi keskustelu ja se näkyy täällä.")),
            1);
    } else {
        auto *list = new QWidget;
        m_entries = new QVBoxLayout(list);
        m_entries->setContentsMargins(4, 4, 4, 4);
        m_entries->setSpacing(2);
        // Takes the first six in the history's own order: 23 entries give six rows, 4 give four.
        const std::size_t count = std::min<std::size_t>(entries.size(), shownEntries);
        for (std::size_t i = 0; i < count; ++i)
            m_entries->addWidget(makeEntry(entries[i], m_openId == entries[i].id));
        m_entries->addStretch(1);
        column->addWidget(makeClearScroll(list), 1);
    }

    column->addWidget(new ListDivider(m_body));
    // Counts the held conversations, not the rows above: with 23 entries and six rows it reads
    // "View all 23 chats". While spinning or empty there is no count to give.
    const QString footer = entries.empty() ? L10n::pick(u"View history", u"Näytä historia")
                                           : L10n::pick(u"View all ", u"Näytä kaikki ")
                                                 + QString::number(entries.size())
                                                 + L10n::pick(u" chats", u" keskustelua");
    auto *viewAll = new kit::TavroloTextButton(footer,
                                               {.onPressed =
                                                    [this] {
                                                        if (m_actions.viewAll)
                                                            m_actions.viewAll();
                                                    }},
                                               m_body);
    viewAll->setObjectName(QStringLiteral("recent-chats-view-all"));
    column->addWidget(viewAll, 0, Qt::AlignHCenter);
    static_cast<QVBoxLayout *>(layout())->addWidget(m_body, 1);
    // A child created under an already visible parent starts hidden; this matters for each swap
    // after the popup has been opened.
    m_body->show();
}

QWidget *RecentChatsPopupContent::makeEntry(const ConversationMetadata &entry, bool isOpen)
{
    // The entry is captured by value: the row must still act on its conversation after the history
    // has replaced the vector that the reference came from. The same handler serves the menu
    // button and the row's context menu, so both delete in the same way.
    const auto remove = [this, entry] {
        if (m_actions.remove)
            m_actions.remove(entry);
    };
    auto *menu = new ChatConversationMenuButton(remove, 16);
    return makeChatHistoryEntry(
        entry,
        {.isOpen = isOpen, .twoLinePreview = true, .showsEmptyPreview = false, .trailing = menu},
        [this, entry] {
            if (m_actions.open)
                m_actions.open(entry);
        },
        [remove](QWidget *row, QPoint) {
            // Anchored at the entry itself.
            runtime::fireAndForget(showChatConversationContextMenu(row, remove, row),
                                   QStringLiteral("conversation menu"));
        });
}

QStringList RecentChatsPopupContent::listedTitles() const
{
    return lineTextsUnder(m_body, QStringLiteral("history-entry-title"));
}

ChatHistoryDialogContent::ChatHistoryDialogContent(std::shared_ptr<ChatHistoryProvider> history,
                                                   std::optional<QString> openIdOf,
                                                   Actions actions,
                                                   QWidget *parent)
    : ConversationSearchList(std::move(history), parent)
    , m_openId(std::move(openIdOf))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("chat-history-dialog"));
    setFixedSize(width, height);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(makeSearchField(QStringLiteral("Search"), QStringLiteral("chat-history-search")),
                   1);
    auto *newChat = new kit::TavroloButton(L10n::pick(u"New chat", u"Uusi keskustelu"),
                                           {.onPressed =
                                                [this] {
                                                    if (m_actions.newChat)
                                                        m_actions.newChat();
                                                },
                                            .icon = kit::icons::plus},
                                           this);
    newChat->setObjectName(QStringLiteral("chat-history-new"));
    top->addWidget(newChat);
    column->addLayout(top);
    auto *box = new OutlinedBox(
        [](const kit::ThemeTokens &theme) { return theme.app.scheme.outlineVariant; }, this);
    m_listSlot = new QVBoxLayout(box);
    m_listSlot->setContentsMargins(1, 1, 1, 1);
    column->addWidget(box, 1);
    // Comes last because it fills m_listSlot. The virtual call from a constructor runs this
    // class's own rebuild(), as the object already has this type here.
    rebuild();
}

// Reads m_history and m_query afresh and puts one of four things into the slot: nothing without a
// history, a spinner during a load, a hint when nothing matches, or the day groups. A load takes
// precedence even when entries are already held, unlike in the popup.
void ChatHistoryDialogContent::rebuild()
{
    if (!m_history) {
        replacePart(m_listSlot, m_list, nullptr);
        return;
    }
    if (m_history->isLoading()) {
        auto *loading = new QWidget;
        auto *centre = new QVBoxLayout(loading);
        centre->addWidget(
            new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium), 0, Qt::AlignCenter);
        replacePart(m_listSlot, m_list, loading);
        return;
    }
    const std::vector<ConversationMetadata> entries = m_history->searchConversations(m_query);
    if (entries.empty()) {
        const QString hint = m_query.isEmpty()
                                 ? L10n::pick(u"Start a new chat and it will appear here.",
                                              u"Aloita uusi keskustelu ja se ilmestyy tänne.")
                                 : L10n::pick(u"Try a different title or preview search.",
                                              u"Kokeile eri hakua otsikon tai esikatselun "
                                              u"perusteella.");
        replacePart(m_listSlot,
                    m_list,
                    makeListEmptyState(chat_icons::emptyHistory, 32, emptyListTitle(), hint));
        return;
    }
    // Labels and entries go into one flat list of makers, and a widget is made only when its maker
    // is called. Two entries today and one older give five: label, entry, entry, label, entry.
    std::vector<BatchedRows::RowMaker> rows;
    for (const ChatHistoryDayGroupEntries &group :
         groupConversationsByDate(entries, common::DateTime::now())) {
        // rows.empty() is evaluated before the push, so it is true just for the first label, which
        // gets no room above it.
        rows.push_back([label = chatHistoryDayGroupLabel(group.group), first = rows.empty()] {
            return makeGroupLabel(label, first);
        });
        for (const ConversationMetadata &entry : group.entries)
            rows.push_back([this, entry] { return makeEntry(entry, m_openId == entry.id); });
    }
    replacePart(m_listSlot, m_list, makeBatchedRowList(std::move(rows), {8, 8, 8, 8}));
}

QWidget *ChatHistoryDialogContent::makeEntry(const ConversationMetadata &entry, bool isOpen)
{
    auto *remove = new kit::TavroloIconButton(
        kit::icons::trash,
        kit::IconButtonFrame::Borderless,
        {.onPressed =
             [this, entry] {
                 runtime::fireAndForget(removeEntry(entry), QStringLiteral("delete conversation"));
             },
         .tooltip = L10n::pick(u"Delete", u"Poista"),
         .iconSize = 14});
    remove->setObjectName(QStringLiteral("history-entry-delete"));
    return makeChatHistoryEntry(entry,
                                {.isOpen = isOpen, .trailing = remove},
                                [this, entry] {
                                    if (m_actions.open)
                                        m_actions.open(entry);
                                },
                                {});
}

// The content can be destroyed while the confirmation or the deletion is pending. The action is
// therefore copied into the coroutine before the await, so that it does not depend on m_actions,
// and self is tested before the rebuild. The rebuild also runs after a refused confirmation.
QCoro::Task<void> ChatHistoryDialogContent::removeEntry(ConversationMetadata entry)
{
    const QPointer<ChatHistoryDialogContent> self(this);
    if (!m_actions.remove)
        co_return;
    const auto remove = m_actions.remove;
    co_await remove(std::move(entry));
    if (self)
        self->rebuild();
}

QStringList ChatHistoryDialogContent::groupLabels() const
{
    return lineTextsUnder(m_list, QStringLiteral("history-group-label"));
}

ChatHistoryDropdown::ChatHistoryDropdown(AgentChatHeaderServices services,
                                         ChatHistoryCallbacks callbacks,
                                         QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("chat-history-dropdown"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new kit::TavroloIconButton(
        chat_icons::history,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { openPopup(); },
         .tooltip = L10n::pick(u"Recent chats", u"Viimeaikaiset keskustelut"),
         .iconSize = 16},
        this);
    m_button->setObjectName(QStringLiteral("chat-history-button"));
    layout->addWidget(m_button);
}

void ChatHistoryDropdown::openPopup()
{
    const std::shared_ptr<ChatHistoryProvider> history = m_services.history;
    if (!history)
        return;
    auto *host = kit::OverlayHost::of(this);
    const kit::ThemeTokens &theme = currentTheme();
    auto *card = new kit::SurfaceCard({.fill = theme.app.scheme.surfaceContainerHigh,
                                       .border = theme.app.scheme.outlineVariant,
                                       .radius = 12});
    card->setObjectName(QStringLiteral("recent-chats-card"));
    // Leaves 24 pixels of the host free in a narrow window and stops at 360: a host 320 wide gives
    // 296, one 1000 wide gives 360.
    const int popupWidth = std::min(host->width() - 24, RecentChatsPopupContent::maxWidth);
    card->setFixedWidth(popupWidth);
    card->setMaximumHeight(RecentChatsPopupContent::maxHeight);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 4, 0, 4);
    // The card is opened on the overlay host, not inside this widget, so the two can go away in
    // either order. Handlers therefore reach the dropdown through self and the card through popup,
    // and do nothing with the one that is missing.
    const QPointer<ChatHistoryDropdown> self(this);
    const QPointer<QWidget> popup(card);
    const auto close = [popup] {
        if (popup)
            kit::OverlayHost::finish(popup.data());
    };
    // Open, newChat and viewAll close the popup before they act. Remove leaves it open, so the
    // list can be redrawn through the history's changed signal once the entry is gone.
    RecentChatsPopupContent::Actions actions{
        .open =
            [self, close](const ConversationMetadata &entry) {
                close();
                if (self)
                    runtime::fireAndForget(self->loadConversation(entry.id),
                                           QStringLiteral("open conversation"));
            },
        .remove =
            [self](const ConversationMetadata &entry) {
                if (self)
                    runtime::fireAndForget(self->deleteEntry(entry),
                                           QStringLiteral("delete conversation"));
            },
        .newChat =
            [self, close] {
                close();
                if (self && self->m_callbacks.onNewChat)
                    self->m_callbacks.onNewChat();
            },
        .viewAll =
            [self, close] {
                close();
                if (self)
                    runtime::fireAndForget(self->showFullHistoryDialog(),
                                           QStringLiteral("chat history dialog"));
            },
    };
    layout->addWidget(new RecentChatsPopupContent(
        *history, openIdOf(m_services.resolveSession(this)), std::move(actions), card));
    host->open(card,
               kit::SurfaceOptions{
                   .group = QStringLiteral("recent-chats"),
                   .place =
                       [self, host](const kit::PlacementInput &input) {
                           if (!self)
                               return QRect();
                           // mapTo gives the button's place in the window; subtracting host->pos()
                           // makes it relative to the host. With the button at (500, 40) and the
                           // host at (0, 30) the anchor starts at (500, 10).
                           const QRect button(self->mapTo(self->window(), QPoint(0, 0))
                                                  - host->pos(),
                                              self->size());
                           return kit::placeUnderAnchor(button, input.surfaceHint, input.area, 4);
                       },
                   .anchor = this});
    // The list shown is the one held now; the next opening shows what the refresh found.
    runtime::fireAndForget(history->refresh(), QStringLiteral("chat history refresh"));
}

// Resolves the session first and gives up without one, before a refresh is started. The dialog is
// built after the refresh has ended, so its first list comes from the refreshed history, and
// openIdOf reads the conversation that is open by then.
QCoro::Task<void> ChatHistoryDropdown::showFullHistoryDialog()
{
    const QPointer<ChatHistoryDropdown> self(this);
    const std::optional<AgentChatSessionHandle> session = m_services.resolveSession(this);
    const std::shared_ptr<ChatHistoryProvider> history = m_services.history;
    if (!session || !history)
        co_return;
    co_await history->refresh();
    if (!self)
        co_return;
    auto *content = new ChatHistoryDialogContent(history, openIdOf(session), {});
    const QPointer<QWidget> dialog(content);
    // Opening a conversation or starting a chat finishes the dialog first; remove keeps it up and
    // returns a task that removeEntry awaits before it rebuilds. Session and history are captured
    // by value there, so a deletion does not need the dropdown to exist.
    ChatHistoryDialogContent::Actions actions{
        .open =
            [self, dialog](const ConversationMetadata &entry) {
                if (dialog)
                    kit::OverlayHost::finish(dialog.data());
                if (self)
                    runtime::fireAndForget(self->loadConversation(entry.id),
                                           QStringLiteral("open conversation"));
            },
        .remove =
            [dialog, session, history](ConversationMetadata entry) {
                return confirmAndDeleteConversationFrom(dialog, std::move(entry), session, history);
            },
        .newChat =
            [self, dialog] {
                if (dialog)
                    kit::OverlayHost::finish(dialog.data());
                if (self && self->m_callbacks.onNewChat)
                    self->m_callbacks.onNewChat();
            },
    };
    // Must run before show: until then the buttons find empty actions and do nothing.
    content->setActions(std::move(actions));
    co_await kit::TavroloDialog::show<bool>(this, content, historyDialogOptions());
}

// The session is looked up at each call rather than stored, since the chat scope above the widget
// decides it. After the await the dropdown may be gone, so the callback runs only when the load
// reported success, self is still set and a callback was given.
QCoro::Task<void> ChatHistoryDropdown::loadConversation(QString id)
{
    const QPointer<ChatHistoryDropdown> self(this);
    const std::optional<AgentChatSessionHandle> session = m_services.resolveSession(this);
    if (!session)
        co_return;
    const bool opened = co_await session->notifier->loadConversationFromHistory(std::move(id));
    if (opened && self && self->m_callbacks.onConversationLoaded)
        self->m_callbacks.onConversationLoaded();
}

// The session is resolved when the deletion starts; without one, nullopt is passed on and the
// entry is deleted from the history list instead.
QCoro::Task<void> ChatHistoryDropdown::deleteEntry(ConversationMetadata entry)
{
    co_await confirmAndDeleteConversation(
        this, std::move(entry), m_services.resolveSession(this), m_services.history);
}

} // namespace tavrolo::agent_chat
