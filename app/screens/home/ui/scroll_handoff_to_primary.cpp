/*
 * Passes vertical scrolling from a tile to the page around it once the tile can go no further. Two
 * paths lead to jumpPage(): the tile's scroll bar reporting a new value, and wheel events seen by
 * the event filter. Both use handedOffPosition(), a pure function of the inner metrics, the delta
 * and the page metrics, to decide whether and where the page moves.
 */
#include "screens/home/ui/scroll_handoff_to_primary.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tavrolo::home {

namespace {

constexpr double edgeTolerance = 1.0;
constexpr double smallestMove = 0.01;
constexpr double wheelNotch = 120.0;

ScrollMetrics metricsOf(const QScrollBar &bar)
{
    return {static_cast<double>(bar.value()),
            static_cast<double>(bar.minimum()),
            static_cast<double>(bar.maximum())};
}

QScrollBar *nearestPageAbove(QWidget *tile)
{
    for (QWidget *above = tile ? tile->parentWidget() : nullptr; above;
         above = above->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(above))
            return area->verticalScrollBar();
    }
    return nullptr;
}

} // namespace

// With a maximum of 500 and a delta of 3, a position of 499 counts as the edge and 498 does not. A
// delta of 0 has no direction, so it is at no edge.
bool isAtScrollEdge(const ScrollMetrics &inner, double delta)
{
    if (delta < 0)
        return inner.position <= inner.minExtent + edgeTolerance;
    if (delta > 0)
        return inner.position >= inner.maxExtent - edgeTolerance;
    return false;
}

// No tolerance here: a page one step short of its end can still take that step.
bool canScrollInDirection(const std::optional<ScrollMetrics> &outer, double delta)
{
    if (!outer)
        return false;
    if (delta < 0)
        return outer->position > outer->minExtent;
    if (delta > 0)
        return outer->position < outer->maxExtent;
    return false;
}

std::optional<double> handedOffPosition(const std::optional<ScrollMetrics> &inner,
                                        double delta,
                                        const std::optional<ScrollMetrics> &outer)
{
    if (delta == 0 || (inner && !isAtScrollEdge(*inner, delta)))
        return std::nullopt;
    if (!canScrollInDirection(outer, delta))
        return std::nullopt;
    // With the page at 990 of 1000 and a delta of 40, the target is clamped to 1000 and the page
    // moves by 10.
    const double target = std::clamp(outer->position + delta, outer->minExtent, outer->maxExtent);
    if (std::abs(target - outer->position) < smallestMove)
        return std::nullopt;
    return target;
}

ScrollHandoffToPrimary::ScrollHandoffToPrimary(QAbstractScrollArea *tile,
                                               QScrollBar *page,
                                               bool wheelHandoff)
    : QObject(tile)
    , m_tile(tile)
    , m_page(page ? page : nearestPageAbove(tile))
    , m_wheelHandoff(wheelHandoff)
{
    if (!tile || !m_page)
        return;
    QScrollBar *inner = tile->verticalScrollBar();
    // The first valueChanged is measured against this starting value; left at 0, a tile already
    // scrolled would report too large a delta.
    m_lastValue = inner->value();
    connect(inner, &QScrollBar::valueChanged, this, &ScrollHandoffToPrimary::innerScrolled);
    tile->viewport()->installEventFilter(this);
    tile->installEventFilter(this);
}

void ScrollHandoffToPrimary::innerScrolled(int value)
{
    const double delta = value - m_lastValue;
    m_lastValue = value;
    // Stored for the event filter too, which takes these metrics as the tile's last known
    // position.
    m_lastInner = metricsOf(*m_tile->verticalScrollBar());
    jumpPage(delta, m_lastInner);
}

bool ScrollHandoffToPrimary::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || !m_tile || !m_page)
        return false;
    // A wheel the tile could not use rises to the tile's own frame: it stops there, so the
    // page moves only through the hand-off.
    if (watched == m_tile)
        return true;
    if (!m_wheelHandoff)
        return false;
    const auto *wheel = static_cast<QWheelEvent *>(event);
    const QPoint pixels = wheel->pixelDelta();
    const double steps = wheel->angleDelta().y() / wheelNotch;
    // Turning the wheel up gives a positive angle but must lower the scroll position, hence the
    // minus. One notch of 120 with 3 lines and a single step of 20 gives -60. Devices that report
    // pixels are followed exactly.
    const double delta = pixels.isNull()
                             ? -steps * QApplication::wheelScrollLines() * m_page->singleStep()
                             : -pixels.y();
    jumpPage(delta, m_lastInner);
    // The tile receives the wheel as well.
    return false;
}

void ScrollHandoffToPrimary::jumpPage(double delta, const std::optional<ScrollMetrics> &inner)
{
    if (!m_page)
        return;
    if (const auto target = handedOffPosition(inner, delta, pageMetrics()))
        m_page->setValue(static_cast<int>(std::lround(*target)));
}

std::optional<ScrollMetrics> ScrollHandoffToPrimary::pageMetrics() const
{
    return m_page ? std::optional(metricsOf(*m_page)) : std::nullopt;
}

} // namespace tavrolo::home
