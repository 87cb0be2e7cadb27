/*
 * Shows the stored conversations in a sheet that slides over the bottom of the window and can be
 * dragged by its frame. showAgentChatHistorySheet refreshes the history and binds the callbacks to
 * the chat session, then showAllChatsBottomSheet wraps them so that selecting or starting a chat
 * closes the sheet first. The list inside queries the history again whenever it changes and
 * replaces its whole content. The frame keeps the height as a ratio of the host's height, and the
 * overlay's placement function reads that ratio at each layout.
 */
#include "screens/agent_chat/ui/chat_history_sheet.h"

#include "features/agent_chat/chat_history_provider.h"
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/chat_conversation_menu.h"
#include "screens/agent_chat/ui/chat_history_entry.h"
#include "screens/agent_chat/ui/chat_list_parts.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {
namespace {

using L10n = l10n::L10n;

QColor historySheetBackground(const kit::ThemeTokens &theme)
{
    return theme.brightness() == kit::Brightness::Dark ? QColor(0x1C, 0x1C, 0x1E)
                                                       : QColor(0xF5, 0xF5, 0xF5);
}

// Slack for the drag's arithmetic: a sheet let go at half height closes.
constexpr double historySheetCloseTolerance = 1e-6;

} // namespace

// The parameters are moved into the base class and m_callbacks, so the body reads only the
// members. The header and search row are laid out once; just the slot at the bottom changes later.
AllChatsBottomSheet::AllChatsBottomSheet(std::shared_ptr<ChatHistoryProvider> history,
                                         AllChatsSheetCallbacks callbacks,
                                         QWidget *parent)
    : ConversationSearchList(std::move(history), parent)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("chat-history-sheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(10);
    column->addWidget(kit::makeDragHandle(QColor(0x8E, 0x8E, 0x93), this));
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 8, 6);
    header->addWidget(new PlainTextLine(
                          L10n::pick(u"Chat history", u"Keskusteluhistoria"),
                          [](const kit::ThemeTokens &theme) {
                              return theme.app.text.titleMedium.withWeight(600);
                          },
                          [](const kit::ThemeTokens &theme) { return theme.app.scheme.onSurface; }),
                      1);
    auto *newChat = new kit::TavroloTextButton(
        L10n::pick(u"New chat", u"Uusi keskustelu"),
        {.onPressed = m_callbacks.onNewChat, .leading = kit::icons::plus},
        this);
    newChat->setObjectName(QStringLiteral("chat-history-sheet-new"));
    header->addWidget(newChat);
    column->addLayout(header);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 4, 16, 10);
    searchRow->addWidget(makeSearchField({}, QStringLiteral("chat-history-sheet-search")), 1);
    column->addLayout(searchRow);
    column->addWidget(new ListDivider(this));

    // Holds one part at a time, either the scrolling list or the empty label. It has to exist
    // before the rebuild() at the end of this constructor, which puts the first part into it.
    m_listSlot = new QVBoxLayout;
    m_listSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_listSlot, 1);
    if (m_history)
        connect(
            m_history.get(), &ChatHistoryProvider::changed, this, &AllChatsBottomSheet::rebuild);
    rebuild();
}

// Runs the current query and swaps in a new part, so the scroll area starts afresh after each
// change. A null history counts as an empty one and shows the label.
void AllChatsBottomSheet::rebuild()
{
    const std::vector<ConversationMetadata> entries =
        m_history ? m_history->searchConversations(m_query) : std::vector<ConversationMetadata>{};
    if (entries.empty()) {
        QLabel *label =
            makeSurfaceLabel(emptyListTitle(), currentTheme().app.text.bodyMedium, 0.55);
        label->setObjectName(QStringLiteral("chat-history-sheet-empty"));
        label->setAlignment(Qt::AlignCenter);
        replacePart(m_listSlot, m_list, label, 1);
        return;
    }
    // Each maker holds its own copy of the entry, because rows beyond the first batch are made on
    // later turns of the event loop, when the vector above is gone.
    std::vector<BatchedRows::RowMaker> makers;
    for (const ConversationMetadata &entry : entries)
        makers.push_back([this, entry] { return makeEntry(entry); });
    replacePart(m_listSlot, m_list, makeBatchedRowList(std::move(makers), {8, 6, 8, 6}), 1);
}

QWidget *AllChatsBottomSheet::makeEntry(const ConversationMetadata &entry)
{
    // Shared by the menu button and the row's context menu, so both ways to delete run the same
    // callback with the same copy of the entry.
    const auto remove = [this, entry] {
        if (m_callbacks.onDeleteConversation)
            m_callbacks.onDeleteConversation(entry);
    };
    auto *menu = new ChatConversationMenuButton(remove, 18);
    return makeChatHistoryEntry(
        entry,
        {.trailing = menu},
        [this, id = entry.id] {
            // A light haptic pulse has no counterpart on this platform.
            if (m_callbacks.onSelectConversation)
                m_callbacks.onSelectConversation(id);
        },
        [remove](QWidget *row, QPoint at) {
            runtime::fireAndForget(showChatConversationContextMenu(row, remove, nullptr, at),
                                   QStringLiteral("conversation menu"));
        });
}

ChatHistorySheetFrame::ChatHistorySheetFrame(QWidget *body, QWidget *parent)
    : QWidget(parent)
    , m_drag(initialRatio, minRatio, maxRatio)
{
    setObjectName(QStringLiteral("chat-history-sheet-frame"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body);
}

// The host is looked up two levels up, since the frame sits in a wrapper inside it. Without a
// host, the full height is worked back from the frame's own: 560 pixels at a ratio of 0.7 stand
// for 800. The host must lay out again afterwards, because the new ratio only shows once the
// placement function has read it.
void ChatHistorySheetFrame::dragBy(double dy)
{
    auto *host =
        qobject_cast<kit::OverlayHost *>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    m_drag.dragBy(dy, host ? host->height() : height() / m_drag.ratio());
    if (host)
        host->relayout();
}

// The tolerance absorbs rounding from many small drag steps: a ratio of 0.5000004 still closes the
// sheet, while 0.51 leaves it open at that height. The drag is forgotten first, so later moves do
// nothing until the next press.
void ChatHistorySheetFrame::endDrag()
{
    m_lastY.reset();
    if (m_drag.ratio() <= minRatio + historySheetCloseTolerance)
        kit::OverlayHost::finish(this);
}

void ChatHistorySheetFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    kit::paintSurface(painter,
                      QRectF(rect()),
                      {historySheetBackground(currentTheme()), Qt::transparent, 16.0, true});
}

void ChatHistorySheetFrame::mousePressEvent(QMouseEvent *event)
{
    // Global coordinates are needed because the frame's top edge moves during the drag, which
    // would shift positions measured inside the frame. Left presses on a row do not arrive here,
    // as TapSurface accepts them.
    m_lastY = event->globalPosition().y();
}

void ChatHistorySheetFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_lastY)
        return;
    const double y = event->globalPosition().y();
    // Passes on only the step since the last event: a press at 300 followed by moves to 310 and
    // 325 gives 10 and then 15.
    dragBy(y - *m_lastY);
    m_lastY = y;
}

void ChatHistorySheetFrame::mouseReleaseEvent(QMouseEvent *)
{
    if (m_lastY)
        endDrag();
}

QCoro::Task<void> showAllChatsBottomSheet(QWidget *context,
                                          std::shared_ptr<ChatHistoryProvider> history,
                                          AllChatsSheetCallbacks callbacks)
{
    auto *host = kit::OverlayHost::of(context);
    // The callbacks below need the frame in order to close it, but the frame is built from them.
    // They share this holder, which is filled once the frame exists; if the frame is already gone,
    // close() does nothing.
    auto holder = std::make_shared<QPointer<QWidget>>();
    const auto close = [holder] {
        if (*holder)
            kit::OverlayHost::finish(holder->data());
    };
    AllChatsSheetCallbacks inSheet{
        .onSelectConversation =
            [close, select = callbacks.onSelectConversation](const QString &id) {
                close();
                if (select)
                    select(id);
            },
        .onNewChat =
            [close, newChat = callbacks.onNewChat] {
                close();
                if (newChat)
                    newChat();
            },
        .onDeleteConversation = callbacks.onDeleteConversation,
    };
    auto *frame = new ChatHistorySheetFrame(new AllChatsBottomSheet(history, std::move(inSheet)));
    *holder = frame;
    const QPointer<ChatHistorySheetFrame> guard(frame);
    auto outcome =
        host->open(frame,
                   kit::SurfaceOptions{.barrierColor = QColor(0, 0, 0, 128),
                                       .place = [guard](const kit::PlacementInput &input) {
                                           // Guarded because the placement function is held by the
                                           // overlay and not by the frame; with the frame gone the
                                           // height is 0. The cast drops fractions, so an area 901
                                           // high at 0.5 gives 450.
                                           const double ratio = guard ? guard->heightRatio() : 0.0;
                                           return kit::placeAtBottom(
                                               input.area.width(),
                                               static_cast<int>(input.area.height() * ratio),
                                               input.area);
                                       }});
    co_await kit::awaitOutcome(std::move(outcome));
}

namespace {

// Takes the session and the id by value, so the coroutine owns them while it waits; the reference
// given to the select callback need not live that long. Without a session, selecting an entry
// loads nothing.
QCoro::Task<void> openFromHistorySheet(std::optional<AgentChatSessionHandle> session, QString id)
{
    if (!session)
        co_return;
    co_await session->notifier->loadConversationFromHistory(std::move(id));
}

} // namespace

QCoro::Task<void> showAgentChatHistorySheet(QWidget *context,
                                            AgentChatHeaderServices services,
                                            std::function<void()> onNewChat)
{
    // The context can be destroyed while the refresh is awaited, so it is watched here and tested
    // again before the sheet opens over it.
    const QPointer<QWidget> guard(context);
    const std::shared_ptr<ChatHistoryProvider> history = services.history;
    if (!history)
        co_return;
    // Resolved before the first suspension, while the context is still known to exist. The
    // callbacks keep this result, so they act on the same session for as long as the sheet is
    // open.
    const std::optional<AgentChatSessionHandle> session = services.resolveSession(context);
    co_await history->refresh();
    if (!guard)
        co_return;
    AllChatsSheetCallbacks callbacks{
        .onSelectConversation =
            [session](const QString &id) {
                runtime::fireAndForget(openFromHistorySheet(session, id),
                                       QStringLiteral("open conversation"));
            },
        .onNewChat = std::move(onNewChat),
        .onDeleteConversation =
            [guard, session, history](const ConversationMetadata &entry) {
                // The deletion runs on its own and the sheet does not wait for it. The callback
                // shares ownership of the history, so the list outlives a deletion still in
                // progress.
                runtime::fireAndForget(
                    confirmAndDeleteConversationFrom(guard, entry, session, history),
                    QStringLiteral("delete conversation"));
            }};
    co_await showAllChatsBottomSheet(guard.data(), history, std::move(callbacks));
}

} // namespace tavrolo::agent_chat
