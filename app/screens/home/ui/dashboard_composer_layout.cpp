/*
 * Stacks the dashboard, a dimming barrier and the side panel, and moves them whenever the
 * composer's position changes. applyPosition makes the panel if needed and starts two animations:
 * the slide drives m_t, from which placeLayers computes the geometry, and the other drives the
 * barrier's opacity. When a slide ends with the composer at the bottom, finishSlide disposes of
 * the panel, so m_panel can be null and is checked before use.
 */
#include "screens/home/ui/dashboard_composer_layout.h"

#include "screens/home/ui/ai_composer_chrome.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/overlay/modal_barrier.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

namespace tavrolo::home {

namespace {

// 0x4D is 77, and 77 / 255 is about 0.30.
constexpr double barrierAlpha = 0x4D / 255.0;
constexpr int panelShadowBlur = 20;
constexpr int panelShadowOffset = 4;

/// The kit's barrier at 30 %, with the floating panel's shadow at its left edge.
class ComposerBarrier final : public kit::ModalBarrier
{
public:
    // The panel's rectangle is passed as a function because the panel slides, and may not exist
    // yet, when the barrier paints.
    ComposerBarrier(std::function<QRect()> panel, std::function<void()> tapped, QWidget *parent)
        : kit::ModalBarrier(barrierAlpha, std::move(tapped), parent)
        , m_panel(std::move(panel))
    {
        setObjectName(QStringLiteral("ai_composer_barrier"));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        kit::ModalBarrier::paintEvent(event);
        if (opacity() <= 0)
            return;
        QPainter painter(this);
        // With the panel's left at 800, edge is 796 and the gradient runs from 776 to 800, so the
        // shadow is darkest where it meets the panel. With no panel the rectangle is null, and the
        // strip falls at -24 to 0, outside the widget.
        const int edge = m_panel().left() - panelShadowOffset;
        QLinearGradient shadow(edge - panelShadowBlur, 0, edge + panelShadowOffset, 0);
        shadow.setColorAt(0, QColor(0, 0, 0, 0));
        // The shadow fades with the barrier: alpha is 38 at full opacity and 19 at half.
        shadow.setColorAt(1, QColor(0, 0, 0, static_cast<int>(0.15 * 255 * opacity())));
        painter.fillRect(
            QRect(edge - panelShadowBlur, 0, panelShadowBlur + panelShadowOffset, height()),
            shadow);
    }

private:
    std::function<QRect()> m_panel;
};

QVariantAnimation *composerAnimation(QObject *parent, std::function<void(double)> step)
{
    auto *animation = new QVariantAnimation(parent);
    QObject::connect(animation,
                     &QVariantAnimation::valueChanged,
                     parent,
                     [step = std::move(step)](const QVariant &value) { step(value.toDouble()); });
    return animation;
}

// Callers pass the current value as `from`, so a change of position in mid-slide carries on from
// where the panel is instead of jumping.
void runTo(QVariantAnimation *animation, double from, double to, const QEasingCurve &easing)
{
    const auto motion = kit::Motion::of(kit::MotionKind::ComposerPanel);
    animation->stop();
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(easing);
    animation->setDuration(static_cast<int>(motion.duration.count()));
    animation->start();
}

} // namespace

DashboardComposerLayout::DashboardComposerLayout(AiComposerNotifier &composer,
                                                 QWidget *dashboard,
                                                 std::function<QWidget *(QWidget *)> makePanel,
                                                 std::function<void()> dismiss,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_composer(composer)
    , m_dashboard(dashboard)
    , m_makePanel(std::move(makePanel))
    , m_dismiss(std::move(dismiss))
{
    setObjectName(QStringLiteral("dashboard_composer_layout"));
    m_dashboard->setParent(this);
    m_barrier = new ComposerBarrier(
        [this] { return m_panel ? m_panel->geometry() : QRect(); }, [this] { tapBarrier(); }, this);
    m_barrier->setOpacity(0.0);
    m_slide = composerAnimation(this, [this](double t) {
        m_t = t;
        placeLayers();
    });
    m_dim = composerAnimation(this, [this](double opacity) { m_barrier->setOpacity(opacity); });
    connect(m_slide, &QVariantAnimation::finished, this, [this] { finishSlide(); });
    connect(&m_composer, &AiComposerNotifier::changed, this, [this] { applyPosition(); });
    // Comes last because it uses the barrier and both animations created above.
    applyPosition();
}

void DashboardComposerLayout::tapBarrier()
{
    if (m_composer.position() == AiComposerPosition::SideOverlay && m_dismiss)
        m_dismiss();
}

void DashboardComposerLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLayers();
}

void DashboardComposerLayout::applyPosition()
{
    const auto position = m_composer.position();
    const bool visible = position != AiComposerPosition::Bottom;
    // A panel that is still sliding out is reused, so reopening it quickly keeps its state.
    if (visible && !m_panel && m_makePanel)
        m_panel = m_makePanel(this);
    const bool overlay = position == AiComposerPosition::SideOverlay;
    // The dimmed dashboard keeps its look but gets neither taps nor keyboard focus.
    if (overlay && m_dashboard->isAncestorOf(QApplication::focusWidget()) && m_panel)
        m_panel->setFocus();
    m_dashboard->setAttribute(Qt::WA_TransparentForMouseEvents, overlay);
    m_barrier->setActive(overlay);
    // The slide depends on the panel being shown at all, the dimming on overlay alone: going from
    // split to overlay leaves m_t heading for 1 and only fades the barrier in.
    runTo(m_slide, m_t, visible ? 1.0 : 0.0, QEasingCurve(QEasingCurve::OutCubic));
    runTo(m_dim, m_barrier->opacity(), overlay ? 1.0 : 0.0, QEasingCurve(QEasingCurve::Linear));
    // Needed besides the animation's own steps: between split and overlay m_t can stay at 1, so no
    // new value need arrive to trigger a layout.
    placeLayers();
}

void DashboardComposerLayout::placeLayers()
{
    const auto geometry = composerLayoutGeometry(size(), m_composer.position(), m_t);
    m_dashboard->setGeometry(geometry.dashboard);
    m_barrier->setGeometry(rect());
    // The raising order matters: the barrier goes over the dashboard, then the panel over the
    // barrier, so the panel is neither dimmed nor blocked.
    m_barrier->raise();
    if (m_panel) {
        m_panel->setGeometry(geometry.panel);
        m_panel->setVisible(geometry.panelShown);
        // Disabled as soon as the composer returns to the bottom, so the panel takes no input
        // while it slides out.
        m_panel->setEnabled(m_composer.position() != AiComposerPosition::Bottom);
        m_panel->raise();
    }
}

void DashboardComposerLayout::finishSlide()
{
    // This runs after slides in as well as out, so the panel is dropped only when the composer is
    // at the bottom and m_t has reached 0.
    if (m_composer.position() != AiComposerPosition::Bottom || m_t > 0 || !m_panel)
        return;
    m_panel->hide();
    m_panel->deleteLater();
    // deleteLater leaves the object alive until the event loop gets to it; clearing the pointer
    // now makes the next applyPosition build a new panel instead of reusing the dying one.
    m_panel.clear();
}

} // namespace tavrolo::home
