/*
 * Swaps one child widget for another and hides the jump behind a picture of the old child that
 * fades out on top. setChild takes the picture, or uses the one holdSnapshot kept, then shows the
 * new child at full size and calls startFade. The new child is opaque from the start; only
 * FadeLayer changes, reading the picture and the animation's value from the switcher's members.
 * Size hints are answered by the current child, so a change of child also calls updateGeometry.
 */
#include "ui_kit/kit/cross_fade_switcher.h"

#include "common/ui_util.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace tavrolo::kit {

namespace {

constexpr std::chrono::milliseconds fadeDuration{250};

/// Paints the old child's picture over the new child, ever more transparent.
class FadeLayer final : public QWidget
{
public:
    FadeLayer(const QPixmap &picture, const QVariantAnimation &fade, QWidget *parent)
        : QWidget(parent)
        , m_picture(picture)
        , m_fade(fade)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setOpacity(1.0 - m_fade.currentValue().toDouble());
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    // References to the switcher's members: startFade only has to replace m_snapshot for the layer
    // to paint the new picture.
    const QPixmap &m_picture;
    const QVariantAnimation &m_fade;
};

} // namespace

CrossFadeSwitcher::CrossFadeSwitcher(QWidget *parent)
    : QWidget(parent)
    , m_fade(new QVariantAnimation(this))
    , m_duration(fadeDuration)
    , m_easing(QEasingCurve::InOutCubic)
{
    m_fadeLayer = new FadeLayer(m_snapshot, *m_fade, this);
    m_fadeLayer->hide();
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(
        m_fade, &QVariantAnimation::valueChanged, m_fadeLayer, [this] { m_fadeLayer->update(); });
    // Reached only when a fade runs to its end, not on stop(); the picture's memory is given back
    // here.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        m_fadeLayer->hide();
        m_snapshot = QPixmap();
    });
}

void CrossFadeSwitcher::holdSnapshot()
{
    // A child that was moved elsewhere, is not on screen or has no area gives no picture, and
    // without one the next setChild switches without a fade.
    if (m_child && m_child->parentWidget() == this && isVisible() && !m_child->size().isEmpty())
        m_snapshot = m_child->grab();
}

void CrossFadeSwitcher::setChild(QWidget *child)
{
    // The caller may have moved the child out and back, so it is adopted and sized again. A
    // picture held for a switch that did not happen is dropped, but one in use by a running fade
    // stays.
    if (child == m_child) {
        if (child && child->parentWidget() != this)
            child->setParent(this);
        if (child) {
            child->setGeometry(rect());
            child->show();
        }
        m_snapshot = m_fade->state() == QAbstractAnimation::Running ? m_snapshot : QPixmap();
        return;
    }
    // A picture already held comes first: it was taken before the child moved, or belongs to a
    // fade still running, which then starts over from that picture.
    if (m_snapshot.isNull())
        holdSnapshot();
    QPixmap from = std::move(m_snapshot);
    m_snapshot = QPixmap();
    // A child that already lives under another parent must not be hidden there.
    if (m_child && m_child->parentWidget() == this)
        m_child->hide();
    m_child = child;
    if (child) {
        child->setParent(this);
        child->setGeometry(rect());
        child->show();
    }
    updateGeometry();
    if (!from.isNull())
        startFade(std::move(from));
}

// The child keeps the switcher as its parent until the caller moves it, but resizes no longer
// reach it.
QWidget *CrossFadeSwitcher::takeChild()
{
    QWidget *child = m_child;
    m_child = nullptr;
    updateGeometry();
    return child;
}

void CrossFadeSwitcher::setFade(std::chrono::milliseconds duration, QEasingCurve easing)
{
    // Read by startFade, so a fade that is already running keeps its own length and curve.
    m_duration = duration;
    m_easing = std::move(easing);
}

bool CrossFadeSwitcher::isFading() const
{
    return m_fade->state() == QAbstractAnimation::Running;
}

void CrossFadeSwitcher::startFade(QPixmap from)
{
    m_fade->stop();
    if (common::shouldReduceMotion())
        return;
    m_snapshot = std::move(from);
    m_fade->setDuration(static_cast<int>(m_duration.count()));
    m_fade->setEasingCurve(m_easing);
    m_fadeLayer->setGeometry(rect());
    // A newly adopted child is stacked on top, so the layer has to be raised again for each fade.
    m_fadeLayer->show();
    m_fadeLayer->raise();
    m_fade->start();
}

QSize CrossFadeSwitcher::sizeHint() const
{
    return m_child ? m_child->sizeHint() : QSize(0, 0);
}

QSize CrossFadeSwitcher::minimumSizeHint() const
{
    return m_child ? m_child->minimumSizeHint() : QSize(0, 0);
}

bool CrossFadeSwitcher::hasHeightForWidth() const
{
    return m_child && m_child->hasHeightForWidth();
}

int CrossFadeSwitcher::heightForWidth(int width) const
{
    return m_child ? m_child->heightForWidth(width) : -1;
}

void CrossFadeSwitcher::resizeEvent(QResizeEvent * /*event*/)
{
    if (m_child && m_child->parentWidget() == this)
        m_child->setGeometry(rect());
    m_fadeLayer->setGeometry(rect());
}

// No layout holds the child, so Qt sends the switcher a LayoutRequest when the child's size hint
// changes; updateGeometry passes the news to the layout around the switcher.
bool CrossFadeSwitcher::event(QEvent *event)
{
    // The child's size rules are the switcher's.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

} // namespace tavrolo::kit
