/*
 * Turns mouse drags and wheel turns at the top of a scroll area into a pull, and runs the refresh
 * callback when a long enough pull is let go. Both inputs arrive in viewportEvent and feed pullBy;
 * release ends the pull, called on button release or by the idle timer after the wheel.
 * m_refreshing blocks new pulls while the callback runs. placeIndicator derives what is shown from
 * m_refreshing and m_pull, so it has to run after either changes.
 */
#include "ui_kit/kit/pull_to_refresh_area.h"

#include "runtime/tasks.h"
#include "ui_kit/kit/theme_service.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>

namespace tavrolo::kit {

namespace {

// A pull of 60 puts the indicator's top at 30. At 80, the armed distance, it reaches its rest at
// 40, so it stops moving just when letting go would refresh.
constexpr double pullResistance = 0.5;

/// The round indicator: an arc in the primary colour on the surface, growing with the pull and
/// turning while the refresh runs.
class RefreshIndicator final : public QWidget
{
public:
    RefreshIndicator(const PullToRefreshArea &area, const QVariantAnimation &spin, QWidget *parent)
        : QWidget(parent)
        , m_area(area)
        , m_spin(spin)
    {
        setObjectName(QStringLiteral("pullToRefreshIndicator"));
        // The indicator lies over the content, so the pointer has to pass through to what is
        // below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const int size = static_cast<int>(PullToRefreshRules::indicatorSize);
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        const auto &scheme = ThemeService::current().app.scheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(scheme.surfaceContainerHigh);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QPen pen(scheme.primary, PullToRefreshRules::strokeWidth);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QRectF arc = QRectF(rect()).adjusted(10, 10, -10, -10);
        const bool spinning = m_area.isRefreshing();
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. So
        // 90 starts at the top and the negated sweep runs clockwise: a pull of 40 draws 135
        // degrees. While spinning, the length stays at 270 and the start turns clockwise.
        const double sweep = spinning ? 270 : 270 * PullToRefreshRules::progress(m_area.pull());
        const double start = spinning ? -m_spin.currentValue().toDouble() : 90;
        painter.drawArc(arc, static_cast<int>(start * 16), static_cast<int>(-sweep * 16));
    }

private:
    const PullToRefreshArea &m_area;
    const QVariantAnimation &m_spin;
};

} // namespace

double PullToRefreshRules::indicatorTop(double pull)
{
    return std::min(pull * pullResistance, indicatorRest);
}

double PullToRefreshRules::progress(double pull)
{
    return std::clamp(pull / armedAt, 0.0, 1.0);
}

PullToRefreshArea::PullToRefreshArea(QWidget *parent)
    : QScrollArea(parent)
    , m_spin(new QVariantAnimation(this))
    , m_wheelIdle(new QTimer(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    m_indicator = new RefreshIndicator(*this, *m_spin, this);
    m_indicator->hide();
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(900);
    // Minus one loops until stop(), which refresh calls when the callback is done.
    m_spin->setLoopCount(-1);
    connect(
        m_spin, &QVariantAnimation::valueChanged, m_indicator, [this] { m_indicator->update(); });
    // A wheel pull ends when the wheel rests.
    m_wheelIdle->setSingleShot(true);
    // Each wheel step that pulls restarts this timer, so 180 ms without one counts as letting go.
    m_wheelIdle->setInterval(180);
    connect(m_wheelIdle, &QTimer::timeout, this, &PullToRefreshArea::release);
}

void PullToRefreshArea::setOnRefresh(std::function<QCoro::Task<void>()> onRefresh)
{
    m_onRefresh = std::move(onRefresh);
}

bool PullToRefreshArea::atTopEdge() const
{
    return verticalScrollBar()->value() <= verticalScrollBar()->minimum();
}

void PullToRefreshArea::pullBy(double distance)
{
    if (m_refreshing || !m_onRefresh)
        return;
    // Dragging back above the start gives a negative distance, which counts as no pull and hides
    // the indicator.
    m_pull = std::max(0.0, distance);
    placeIndicator();
}

void PullToRefreshArea::release()
{
    m_dragging = false;
    if (m_refreshing)
        return;
    // Read before the pull is cleared. With m_pull at 0, only m_refreshing keeps the indicator
    // shown during the refresh, and it hides once that flag falls.
    const bool armed = PullToRefreshRules::isArmed(m_pull);
    m_pull = 0;
    if (armed && m_onRefresh) {
        runtime::fireAndForget(refresh(), QStringLiteral("pull to refresh"));
        return;
    }
    placeIndicator();
}

QCoro::Task<void> PullToRefreshArea::refresh()
{
    // The area may be destroyed while the callback is awaited; after the await, members are
    // touched only once this pointer is checked.
    const QPointer<PullToRefreshArea> self(this);
    m_refreshing = true;
    m_spin->start();
    placeIndicator();
    // The copy lives in the coroutine's frame, so setOnRefresh can replace the member during a run
    // without destroying the callable in use.
    auto onRefresh = m_onRefresh;
    co_await onRefresh();
    if (!self)
        co_return;
    self->m_refreshing = false;
    self->m_spin->stop();
    self->placeIndicator();
}

void PullToRefreshArea::placeIndicator()
{
    const bool shown = m_refreshing || m_pull > 0;
    m_indicator->setVisible(shown);
    if (!shown)
        return;
    const double top =
        m_refreshing ? PullToRefreshRules::indicatorRest : PullToRefreshRules::indicatorTop(m_pull);
    m_indicator->move((width() - m_indicator->width()) / 2, static_cast<int>(top));
    m_indicator->raise();
    m_indicator->update();
}

bool PullToRefreshArea::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        // Only a pull that starts at the scroll edge counts.
        m_dragging = press->button() == Qt::LeftButton && atTopEdge() && !m_refreshing;
        m_dragStartY = press->position().y();
        break;
    }
    case QEvent::MouseMove:
        // The distance is the whole way from the press, not the step since the last move; the
        // wheel case adds its steps to m_pull instead.
        if (m_dragging)
            pullBy(static_cast<QMouseEvent *>(event)->position().y() - m_dragStartY);
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging)
            release();
        break;
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Without a pixel delta, a common wheel notch of 120 counts as 60, so two notches pull 120
        // and pass the armed distance of 80.
        const double up =
            wheel->pixelDelta().isNull() ? wheel->angleDelta().y() / 2.0 : wheel->pixelDelta().y();
        if (up > 0 && atTopEdge() && !m_refreshing) {
            pullBy(m_pull + up);
            m_wheelIdle->start();
            // Handled here, so the scroll area does not also scroll; turning down or away from the
            // top edge falls through to normal scrolling.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}

void PullToRefreshArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The indicator is centred by hand, so a new width needs a new place.
    placeIndicator();
}

} // namespace tavrolo::kit
