#include "screens/agent_chat/page/chat_message_list.h"

#include "ui_kit/kit/theme_service.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <chrono>

namespace tavrolo::agent_chat {

namespace {

using namespace std::chrono_literals;

constexpr int maxMessageWidth = 700;
constexpr int messageGap = 32;
constexpr auto entranceFade = 240ms;
constexpr auto firstRetryDelay = 200ms;
constexpr auto secondRetryDelay = 400ms;

bool streams(const AgentMessage &message)
{
    return message.isStreaming || message.status == AgentMessageStatus::streaming;
}

// A streamed answer fades in from transparent; the effect goes once it is opaque, so it never
// stands between the message and its own painting later.
void fadeIn(QWidget *view)
{
    auto *effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(0.0);
    view->setGraphicsEffect(effect);
    auto *fade = new QVariantAnimation(view);
    fade->setDuration(static_cast<int>(entranceFade.count()));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(fade, &QVariantAnimation::valueChanged, effect, [effect](const QVariant &v) {
        effect->setOpacity(v.toDouble());
    });
    QObject::connect(
        fade, &QVariantAnimation::finished, view, [view] { view->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

ChatMessageList::ChatMessageList(ActionsFor actionsFor,
                                 std::shared_ptr<runtime::Clock> clock,
                                 QWidget *parent)
    : QScrollArea(parent)
    , m_actionsFor(std::move(actionsFor))
    , m_clock(std::move(clock))
    , m_column(new QWidget)
    , m_layout(new QVBoxLayout(m_column))
{
    setObjectName(QStringLiteral("agent_chat_message_list"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column->setObjectName(QStringLiteral("agent_chat_message_column"));
    m_column->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_layout->setContentsMargins(16, 16, 16, 16);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    setWidget(m_column);
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ChatMessageList::onScrollValueChanged);
    // The message views take their colours when built: a new theme builds them again.
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { restyleRows(); });
    // Following the end: every growth of the content while the list sticks to the bottom.
    connect(bar, &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        m_lastMaximum = maximum;
        if (m_stickToBottom)
            jumpToBottom();
    });
}

ChatMessageList::~ChatMessageList()
{
    m_clock->cancelTimer(m_firstRetry);
    m_clock->cancelTimer(m_secondRetry);
}

void ChatMessageList::restyleRows()
{
    const QScopedValueRollback syncing(m_syncing, true);
    for (const Row &row : std::as_const(m_rows))
        row.view->setActions(m_actionsFor(*row.shown, row.turnRunning));
}

AgentMessageWidget *ChatMessageList::viewOf(const QString &messageId) const
{
    const auto row = m_rows.constFind(messageId);
    return row == m_rows.cend() ? nullptr : row->view;
}

ChatMessageList::Row ChatMessageList::makeRow(const SharedMessage &message, bool turnRunning)
{
    Row row;
    row.frame = new QWidget(m_column);
    row.frame->setObjectName(QStringLiteral("agent_chat_message_row"));
    auto *centred = new QHBoxLayout(row.frame);
    centred->setContentsMargins(0, 0, 0, messageGap);
    centred->setSpacing(0);
    row.view = new AgentMessageWidget(*message, m_actionsFor(*message, turnRunning), row.frame);
    row.view->setMaximumWidth(maxMessageWidth);
    centred->addStretch(1);
    centred->addWidget(row.view, 100);
    centred->addStretch(1);
    row.shown = message;
    row.turnRunning = turnRunning;
    if (streams(*message))
        fadeIn(row.view);
    return row;
}

bool ChatMessageList::focusNextPrevChild(bool next)
{
    // A rebuilt view hands the focus of a control it drops on to the next one; the list must not
    // scroll to that one. Tab still scrolls to what it focuses.
    if (m_syncing)
        return QWidget::focusNextPrevChild(next);
    return QScrollArea::focusNextPrevChild(next);
}

void ChatMessageList::setMessages(const std::vector<SharedMessage> &messages, bool turnRunning)
{
    const QScopedValueRollback syncing(m_syncing, true);
    std::vector<AgentMessage> plain;
    plain.reserve(messages.size());
    for (const SharedMessage &message : messages)
        plain.push_back(*message);
    const bool significant = m_tracker.hasSignificantChanges(plain);

    QHash<QString, Row> kept;
    std::vector<QString> order;
    order.reserve(messages.size());
    for (const SharedMessage &message : messages) {
        auto row = m_rows.find(message->id);
        if (row == m_rows.end()) {
            kept.insert(message->id, makeRow(message, turnRunning));
        } else {
            Row current = *row;
            m_rows.erase(row);
            // Retry and delete are offered only while no turn runs: a change of that rebuilds
            // the view's actions; otherwise only a changed message is synced.
            if (current.turnRunning != turnRunning) {
                current.view->setActions(m_actionsFor(*message, turnRunning));
                current.turnRunning = turnRunning;
            }
            if (current.shown != message && *current.shown != *message)
                current.view->sync(*message);
            current.shown = message;
            kept.insert(message->id, current);
        }
        order.push_back(message->id);
    }
    for (const Row &gone : std::as_const(m_rows))
        delete gone.frame;
    m_rows = std::move(kept);
    if (order != m_order) {
        const bool appended = !m_order.empty() && order.size() > m_order.size()
                              && std::equal(m_order.begin(), m_order.end(), order.begin());
        const std::size_t kept = appended ? m_order.size() : 0;
        m_order = std::move(order);
        placeRows(kept);
    }
    if (significant)
        scheduleScrollWithRetries();
}

void ChatMessageList::placeRows(std::size_t kept)
{
    // New messages at the end go in before the closing stretch; any other change lays the
    // column out anew.
    if (kept > 0 && kept <= m_order.size()) {
        for (std::size_t i = kept; i < m_order.size(); ++i)
            m_layout->insertWidget(m_layout->count() - 1, m_rows.value(m_order[i]).frame);
        return;
    }
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    for (const QString &id : m_order)
        m_layout->addWidget(m_rows.value(id).frame);
    m_layout->addStretch(1);
}

void ChatMessageList::followToEnd()
{
    m_stickToBottom = true;
    scheduleScrollWithRetries();
}

void ChatMessageList::scheduleScrollWithRetries()
{
    if (!m_stickToBottom)
        return;
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self && self->m_stickToBottom)
            self->jumpToBottom();
    });
    // Late layout (images, embeds) can grow the content after the first jump.
    m_clock->cancelTimer(m_firstRetry);
    m_firstRetry = m_clock->startTimer(firstRetryDelay, [self = QPointer(this)] {
        if (!self || !self->m_stickToBottom)
            return;
        self->jumpToBottom();
        self->m_clock->cancelTimer(self->m_secondRetry);
        self->m_secondRetry = self->m_clock->startTimer(secondRetryDelay, [self] {
            if (self && self->m_stickToBottom)
                self->jumpToBottom();
        });
    });
}

void ChatMessageList::jumpToBottom()
{
    QScrollBar *bar = verticalScrollBar();
    if (bar->value() >= bar->maximum() - 1)
        return;
    m_scrollingItself = true;
    bar->setValue(bar->maximum());
    m_scrollingItself = false;
}

void ChatMessageList::onScrollValueChanged(int value)
{
    const int maximum = verticalScrollBar()->maximum();
    if (!m_scrollingItself) {
        // A move toward older messages that no shrinking of the content explains is the user's.
        if (value < m_lastValue && maximum >= m_lastMaximum)
            m_stickToBottom = false;
        if (value >= maximum - followSlack)
            m_stickToBottom = true;
    }
    m_lastValue = value;
    m_lastMaximum = maximum;
}

} // namespace tavrolo::agent_chat
