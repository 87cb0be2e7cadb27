/*
 * Shows one toast per window. Toaster is a child of the window that shrinks to the toast's
 * rectangle, and the ToastFrame in it holds the message and the action. showToast drops the old
 * toast, places the new one and starts a timer on the shared clock; the timer and the next toast
 * both go through hideToast. An event filter on the window places the toast again after a resize.
 */
#include "ui_kit/kit/notice/toaster.h"

#include "runtime/clock.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tavrolo::kit {

namespace {
constexpr int kToastMargin = 16;
constexpr int kToastMaxWidth = 420;

/// The toast's frame: the kit's popover surface with a 1-px border in the accent colour.
class ToastFrame final : public QWidget
{
public:
    ToastFrame(const QString &message, QColor accent, QWidget *action, QWidget *parent)
        : QWidget(parent)
        , m_accent(accent)
        , m_label(new QLabel(this))
    {
        setObjectName(QStringLiteral("toast"));
        m_label->setObjectName(QStringLiteral("toast-message"));
        // Server texts reach notices: no markup may be read from them.
        m_label->setTextFormat(Qt::PlainText);
        m_label->setText(message);
        m_label->setWordWrap(true);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 12, 12);
        row->setSpacing(12);
        row->addWidget(m_label, 1);
        if (action)
            row->addWidget(action, 0, Qt::AlignVCenter);
        syncColors();
        // Without a registered service the label keeps the colours set just above.
        if (auto theme = ThemeService::registered())
            connect(theme.get(), &ThemeService::themeChanged, this, [this] { syncColors(); });
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_accent, 1.0));
        painter.setBrush(ThemeService::current().kit.colors.popover);
        const double radius = ThemeService::current().kit.radius;
        // Half a pixel inwards puts the 1-px pen inside the widget: a frame 420 wide has its
        // border centred at 0.5 and 419.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

private:
    void syncColors()
    {
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText,
                         ThemeService::current().kit.colors.popoverForeground);
        m_label->setPalette(palette);
        // The fill is read from the theme in paintEvent, so the frame needs a repaint of its own.
        update();
    }

    QColor m_accent;
    QLabel *m_label;
};
} // namespace

Toaster::Toaster(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("toaster"));
    window->installEventFilter(this);
    // OverlayHost::open raises the host above its siblings and then sends this signal, which puts
    // the toaster back on top.
    connect(OverlayHost::of(window), &OverlayHost::surfacesChanged, this, [this] { raise(); });
    hide();
}

Toaster *Toaster::of(QWidget *widget)
{
    QWidget *window = widget->window();
    if (auto *toaster = window->findChild<Toaster *>(QString(), Qt::FindDirectChildrenOnly))
        return toaster;
    return new Toaster(window);
}

void Toaster::showToast(const QString &message, const QColor &accent, QWidget *action)
{
    // Cancels the old timer as well, so that it cannot cut the new toast short.
    hideToast();
    m_toast = new ToastFrame(message, accent, action, this);
    placeToast();
    m_toast->show();
    show();
    raise();
    const QPointer<Toaster> self(this);
    const QPointer<QWidget> toast(m_toast);
    m_timer = runtime::Clock::shared()->startTimer(kToastDuration, [self, toast] {
        // The weak pointers cover a window closed in the meantime, and the comparison keeps the
        // timer of an earlier toast from hiding a later one.
        if (self && toast && self->m_toast == toast) {
            self->m_timer = 0;
            self->hideToast();
        }
    });
}

void Toaster::hideToast()
{
    if (m_timer != 0) {
        runtime::Clock::shared()->cancelTimer(m_timer);
        m_timer = 0;
    }
    if (!m_toast)
        return;
    // Its own action button may be what asked: it goes once the press has returned.
    kit::discardWidget(m_toast);
    // The old frame may outlive this call, so the pointer is cleared by hand and currentToast()
    // reports none at once.
    m_toast = nullptr;
    hide();
}

bool Toaster::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeToast();
    return QWidget::eventFilter(watched, event);
}

void Toaster::placeToast()
{
    if (!m_toast)
        return;
    const QRect area = parentWidget()->rect();
    const int width = std::min(kToastMaxWidth, area.width() - 2 * kToastMargin);
    // The message wraps, so the height can only be asked for once the width is known.
    const int height = m_toast->hasHeightForWidth() ? m_toast->heightForWidth(width)
                                                    : m_toast->sizeHint().height();
    m_toast->setGeometry(0, 0, width, height);
    // In a window of 800 by 600, a toast 48 high gets min(420, 768) = 420 as its width and its
    // corner at (363, 535), since right() is 799 and bottom() 599. A window 300 wide leaves 268.
    setGeometry(
        area.right() - kToastMargin - width, area.bottom() - kToastMargin - height, width, height);
}

} // namespace tavrolo::kit
