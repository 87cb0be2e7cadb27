/*
 * Shows a chat in a floating card whose height follows the chat's size hint and whose place is set
 * by an overlay host. A layout request from the chat leads through followChat() to an animated
 * `m_height`, then to a relayout of the host, which asks placeIn() for the new rectangle.
 * openAiChatOverlay() puts the card on the host and returns an entry that removes it when
 * destroyed. The close button, a dismissed layer, a window too narrow for the card and the chat
 * itself all end in one shared state, which runs the close action at most once.
 */
#include "screens/home/ui/base_ai_chat_overlay.h"

#include "runtime/tasks.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/overlay/modal_barrier.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/overlay/surface_shadow.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace tavrolo::home {

namespace {

constexpr double cardRadius = 14;
constexpr double chatOverlayBarrierAlpha = 0.3;
constexpr int headerHeight = 48;

// Walks up from the parent and gives null when the card stands outside a host, a case
// applyHeight() handles by resizing the card itself.
kit::OverlayHost *hostAbove(QWidget *widget)
{
    for (QWidget *at = widget->parentWidget(); at; at = at->parentWidget()) {
        if (auto *host = qobject_cast<kit::OverlayHost *>(at))
            return host;
    }
    return nullptr;
}

/// Elevation 10: a soft shadow a little below the card.
kit::ShadowLook cardShadow()
{
    return {QColor(0, 0, 0, 60), 14.0, 0.0, QPointF(0, 5)};
}

} // namespace

BaseAiChatOverlay::BaseAiChatOverlay(AiChatOverlayFrame frame,
                                     QWidget *chat,
                                     std::function<void()> close,
                                     QWidget *parent)
    : QWidget(parent)
    , m_frame(std::move(frame))
    , m_chat(chat)
    , m_close(std::move(close))
{
    setObjectName(QStringLiteral("ai_chat_overlay"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto *column = new QVBoxLayout(this);
    // The one-pixel margin leaves the painted border uncovered; wantedHeight() adds 2 for its top
    // and bottom.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    if (m_frame.showHeader)
        column->addWidget(buildHeader());
    if (m_frame.showDivider) {
        // Only reserves the line's place in the column. paintEvent() finds it by its object name
        // and fills its area, so the name must be the same in both places.
        auto *divider = new QWidget(this);
        divider->setObjectName(QStringLiteral("ai_chat_overlay_divider"));
        divider->setFixedHeight(1);
        column->addWidget(divider);
    }
    if (m_frame.showHeader || m_frame.showDivider)
        column->addSpacing(8);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ai_chat_overlay_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card paints the background; its rounded corners must show.
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("ai_chat_overlay_body"));
    body->setAttribute(Qt::WA_TranslucentBackground);
    body->setStyleSheet(QStringLiteral("#ai_chat_overlay_body { background: transparent; }"));
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, static_cast<int>(m_frame.bottomPadding));
    bodyColumn->setSpacing(0);
    if (m_chat) {
        bodyColumn->addWidget(m_chat);
        // The chat's layout requests are what tells the card that the wanted height may have
        // changed.
        m_chat->installEventFilter(this);
    }
    m_scroll->setWidget(body);
    column->addWidget(m_scroll, 1);
    new kit::SurfaceShadow(this, cardShadow(), cardRadius);

    m_resize = new QVariantAnimation(this);
    connect(m_resize, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_height = value.toInt();
        applyHeight();
    });
    // The first height is taken at once; only later changes are animated.
    m_height = wantedHeight();
}

QWidget *BaseAiChatOverlay::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("ai_chat_overlay_header"));
    header->setFixedHeight(headerHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    const auto &tokens = kit::ThemeService::current();
    auto *title = kit::makeStyledLabel(m_frame.title, tokens.app.text.titleMedium, header, true);
    title->setObjectName(QStringLiteral("ai_chat_overlay_title"));
    // No minimum width and an ignored size hint keep a long title from widening the row. The
    // elided width takes off 24 for the two side margins, 8 for the spacing and 32 more at the
    // button's end: a frame 400 wide leaves 336.
    title->setMinimumWidth(0);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // One line, cut with an ellipsis.
    title->setText(title->fontMetrics().elidedText(
        m_frame.title, Qt::ElideRight, static_cast<int>(m_frame.width) - 24 - 8 - 32));
    row->addWidget(title, 1);
    auto *close = new kit::TavroloIconButton(kit::icons::close,
                                             kit::IconButtonFrame::Borderless,
                                             {.onPressed =
                                                  [this] {
                                                      if (m_close)
                                                          m_close();
                                                  },
                                              .tooltip = QStringLiteral("Close"),
                                              .iconSize = 16});
    close->setObjectName(QStringLiteral("ai_chat_overlay_close"));
    row->addWidget(close);
    return header;
}

int BaseAiChatOverlay::wantedHeight() const
{
    // Asks for the card's box at the fixed minimum window width and not at the real one, so the
    // result depends on the frame and the chat alone. A box 300 high gives 302 with the margins;
    // no box gives 0.
    const int chat = m_chat ? m_chat->sizeHint().height() : 0;
    const auto box = aiChatOverlayCardBox(
        m_frame, QSize(static_cast<int>(floatingAiChatMinWindowWidth), 0), chat);
    return box ? box->height() + 2 : 0;
}

void BaseAiChatOverlay::followChat()
{
    // While an animation runs, an equal height is not enough to return: the card may just be
    // passing the wanted height on its way to an older target.
    const int wanted = wantedHeight();
    if (wanted == m_height && m_resize->state() != QAbstractAnimation::Running)
        return;
    const auto motion = kit::Motion::of(kit::MotionKind::ChatCardResize);
    // Stopping leaves `m_height` at the last animated value, so the new run starts where the card
    // stands. If a run from 300 to 500 is interrupted at 380 by a wish for 450, it goes on from
    // 380 to 450.
    m_resize->stop();
    // With a duration of zero the card jumps to its height without an animation.
    if (motion.duration.count() == 0) {
        m_height = wanted;
        applyHeight();
        return;
    }
    m_resize->setStartValue(m_height);
    m_resize->setEndValue(wanted);
    m_resize->setDuration(static_cast<int>(motion.duration.count()));
    m_resize->setEasingCurve(motion.easing);
    m_resize->start();
}

void BaseAiChatOverlay::applyHeight()
{
    // The host's relayout comes back through placeIn(), which reads `m_height`, so the new value
    // has to be stored before this call.
    if (auto *host = hostAbove(this))
        host->relayout();
    else
        resize(static_cast<int>(m_frame.width), m_height);
}

std::optional<QRect> BaseAiChatOverlay::placeIn(QSize area)
{
    // The chat height is given as 0 because only the position and width of this box are used; its
    // height is replaced below by the animated one.
    auto box = aiChatOverlayCardBox(m_frame, area, 0);
    if (!box) {
        // The floating chats close themselves on narrow windows.
        hide();
        // Placement can run again before the queued close does, so the flag keeps it to one. The
        // close waits for the event loop, because it may take the card away while the host is
        // still placing it.
        if (!m_closeQueued) {
            m_closeQueued = true;
            QTimer::singleShot(0, this, [this] {
                if (m_close)
                    m_close();
            });
        }
        return std::nullopt;
    }
    box->setHeight(m_height);
    return box;
}

bool BaseAiChatOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the request before the chat has handled it, so the measuring waits for the
    // next turn of the event loop. The event itself is passed on.
    if (watched == m_chat && event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, [this] { followChat(); });
    return QWidget::eventFilter(watched, event);
}

void BaseAiChatOverlay::paintEvent(QPaintEvent *)
{
    const auto &tokens = kit::ThemeService::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor border = Qt::transparent;
    // Without the accent the border colour stays transparent.
    if (m_frame.accentBorder) {
        border = kit::getTavroloAiRed(tokens.brightness());
        border.setAlphaF(0.4f);
    }
    kit::paintSurface(painter, box, {tokens.app.pageBackground, border, cardRadius});
    // The divider is a direct child, so its geometry is already in the card's coordinates.
    if (auto *divider = findChild<QWidget *>(QStringLiteral("ai_chat_overlay_divider")))
        painter.fillRect(divider->geometry(), tokens.app.scheme.outlineVariant);
}

namespace {

/// Shared by a floating chat's entry and its card.
struct HostedChatState
{
    std::function<void()> close;
    bool closed = false;

    /// Runs the close action at most once, and never after the entry went.
    void closeOnce()
    {
        if (closed)
            return;
        // Set before the call, because the close action may destroy the entry or lead back here,
        // and the second pass must find nothing left to do.
        closed = true;
        if (close)
            close();
    }
};

/// Takes the card away when destroyed, without running the close action.
class HostedChatEntry final : public AiChatOverlayEntry
{
public:
    HostedChatEntry(kit::OverlayHost *host,
                    BaseAiChatOverlay *card,
                    std::shared_ptr<HostedChatState> state)
        : m_host(host)
        , m_card(card)
        , m_state(std::move(state))
    {}

    ~HostedChatEntry() override
    {
        // Marked closed before the card is dismissed, so the task waiting for the layer's end does
        // not run the close action for a removal the owner asked for.
        m_state->closed = true;
        // Both pointers are weak: the host or the card may have gone before the entry.
        if (m_host && m_card)
            m_host->dismiss(m_card);
    }

private:
    QPointer<kit::OverlayHost> m_host;
    QPointer<BaseAiChatOverlay> m_card;
    std::shared_ptr<HostedChatState> m_state;
};

/// A barrier tap or Escape closes the layer without the entry: the manager is told.
QCoro::Task<void> closeWhenDismissed(std::shared_ptr<kit::SurfaceOutcome> outcome,
                                     std::shared_ptr<HostedChatState> state)
{
    // The state is held by value in the coroutine, so it lives until the layer has ended. After a
    // removal through the entry this wakes up too, but closeOnce() then does nothing.
    co_await kit::awaitOutcome(std::move(outcome));
    state->closeOnce();
}

} // namespace

std::unique_ptr<AiChatOverlayEntry> openAiChatOverlay(QWidget *context,
                                                      const AiChatOverlayFrame &frame,
                                                      const AiChatMaker &makeChat,
                                                      std::function<void()> close)
{
    // Shared by the chat, the card, the waiting task and the entry, so a late call from one of
    // them still finds valid state after the others have gone.
    auto state = std::make_shared<HostedChatState>();
    state->close = std::move(close);
    // A chat's late result (after its frame went) must not close the next chat.
    const auto closeOnce = [state] { state->closeOnce(); };
    auto *card = new BaseAiChatOverlay(frame, makeChat ? makeChat(closeOnce) : nullptr, closeOnce);
    const QPointer<BaseAiChatOverlay> guard(card);
    kit::SurfaceOptions options;
    options.barrierColor = kit::barrierColor(chatOverlayBarrierAlpha);
    options.dismissible = true;
    // Holds the card weakly, since the host may keep the callback longer. An empty rectangle
    // stands for a card that has gone or has no room.
    options.place = [guard](const kit::PlacementInput &input) {
        if (!guard)
            return QRect();
        return guard->placeIn(input.area).value_or(QRect());
    };
    auto *host = kit::OverlayHost::of(context);
    runtime::fireAndForget(closeWhenDismissed(host->open(card, std::move(options)), state),
                           QStringLiteral("Floating AI chat"));
    // The caller has to keep the entry for as long as the chat should stay; dropping it takes the
    // card away.
    return std::make_unique<HostedChatEntry>(host, card, state);
}

AiChatOverlayInserter makeAiChatOverlayInserter(QWidget *context, AiChatMaker makeChat)
{
    // The inserter may be kept longer than the widget it was made for, so it holds that widget
    // weakly. Once the widget has gone, or without a chat maker, it returns a null entry and does
    // not call `close`.
    return [context = QPointer<QWidget>(context), makeChat = std::move(makeChat)](
               const AiChatOverlayFrame &frame,
               std::function<void()> close) -> std::unique_ptr<AiChatOverlayEntry> {
        if (!context || !makeChat)
            return nullptr;
        return openAiChatOverlay(context, frame, makeChat, std::move(close));
    };
}

} // namespace tavrolo::home
