/*
 * Shows a themed picture as a still icon, a pulsing one or one that turns and bounces. The
 * animated widgets wrap an inner view: ticks of their animation call the icon's setters, which
 * store a value and request a repaint, and the paint applies opacity, turn and scale to a cached
 * image. The bike variant of the pulsing widget instead holds a view that runs its own ride.
 * Rendered images are shared between icons, so an animation tick alone does not render the picture
 * again.
 */
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"

#include "ui_kit/kit/loading/bike_motion_view.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <utility>
#include <vector>

namespace tavrolo::kit {

namespace {
constexpr int kAnimatedBikeSize = 120;
constexpr int kSpinRestMs = 200;

/// The pictures drawn so far, shared by every icon of the same variant, look and size: a page
/// of empty charts would read and draw the same file once for each. Window thread only.
QImage renderedIcon(TavroloSvgVariant variant, Brightness brightness, QSize size, qreal ratio)
{
    struct Key
    {
        TavroloSvgVariant variant;
        Brightness brightness;
        int width;
        int height;
        // The ratio belongs to the key because one logical size needs a different number of pixels
        // on another screen.
        qreal ratio;
        bool operator==(const Key &) const = default;
    };

    // A few sizes of a few pictures; the oldest goes once more are asked for.
    static std::vector<std::pair<Key, QImage>> drawn;
    constexpr std::size_t kept = 24;
    const Key key{variant, brightness, size.width(), size.height(), ratio};
    // A hit costs no pixel copy, since QImage shares its data implicitly.
    for (const auto &[each, image] : drawn) {
        if (each == key)
            return image;
    }
    QSvgRenderer renderer(svgAssetPath(variant, brightness));
    QImage image = renderSvg(renderer, size, ratio, svgTint(variant, brightness));
    // Entries stay in the order they were rendered and a hit does not move them, so the first is
    // the oldest one, not the least recently used. Icons still holding the dropped image keep it
    // alive through their own reference.
    if (drawn.size() == kept)
        drawn.erase(drawn.begin());
    drawn.emplace_back(key, image);
    return image;
}
} // namespace

TavroloIconSvg::TavroloIconSvg(TavroloSvgVariant variant, QWidget *parent)
    : QWidget(parent)
    , m_variant(variant)
{
    setObjectName(QStringLiteral("tavrolo-icon-svg"));
    // The connection is made only if a service is registered when the icon is constructed. A
    // repaint is enough on a theme change, as paintEvent compares the brightness itself.
    if (auto theme = ThemeService::registered())
        connect(theme.get(), &ThemeService::themeChanged, this, qOverload<>(&QWidget::update));
}

void TavroloIconSvg::setVariant(TavroloSvgVariant variant)
{
    m_variant = variant;
    // The cache check in paintEvent does not look at the variant, so without this reset the old
    // picture would stay.
    m_cache = {};
    update();
}

void TavroloIconSvg::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void TavroloIconSvg::setTurn(double turns)
{
    m_turns = turns;
    update();
}

void TavroloIconSvg::setScale(double scale)
{
    m_scale = scale;
    update();
}

void TavroloIconSvg::paintEvent(QPaintEvent * /*event*/)
{
    const Brightness brightness = ThemeService::current().brightness();
    const qreal ratio = devicePixelRatioF();
    // The image size is in device pixels, so the widget size is multiplied by the ratio first: 40
    // at ratio 1.5 must match 60.
    if (m_cache.isNull() || m_cache.size() != size() * ratio || m_cacheBrightness != brightness) {
        m_cache = renderedIcon(m_variant, brightness, size(), ratio);
        m_cacheBrightness = brightness;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_opacity);
    const QPointF centre = QRectF(rect()).center();
    // The centre moves to the origin and back, so that turn and scale act about the middle of the
    // widget rather than its corner. A turn of 0.25 is 90 degrees.
    painter.translate(centre);
    painter.rotate(m_turns * 360.0);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    painter.drawImage(QPointF(), m_cache);
}

TavroloIconSvgAnimated::TavroloIconSvgAnimated(TavroloSvgVariant variant, QWidget *parent)
    : QWidget(parent)
    , m_variant(variant)
    , m_pulse(new QVariantAnimation(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const Motion motion = Motion::of(MotionKind::IconPulse);
    m_pulse->setDuration(static_cast<int>(motion.duration.count()));
    m_pulse->setEasingCurve(motion.easing);
    // The value rises to 1 at half time and returns to 0, so consecutive loops join without a
    // jump.
    m_pulse->setKeyValueAt(0, 0.0);
    m_pulse->setKeyValueAt(0.5, 1.0);
    m_pulse->setKeyValueAt(1, 0.0);
    m_pulse->setLoopCount(-1);
    // This comes last because setVariant uses both the layout and the configured pulse.
    setVariant(variant);
}

void TavroloIconSvgAnimated::setVariant(TavroloSvgVariant variant)
{
    m_variant = variant;
    // Deleting the view also takes it out of the layout and cuts its connection to the pulse,
    // whose context object it is, so no tick reaches a deleted icon.
    delete m_view;
    if (variant == TavroloSvgVariant::Bike) {
        // The bike view has its own animation, so the pulse would tick with no receiver.
        m_pulse->stop();
        m_view = new BikeMotionView(this);
        setFixedSize(kAnimatedBikeSize, kAnimatedBikeSize);
    } else {
        auto *icon = new TavroloIconSvg(variant, this);
        connect(m_pulse, &QVariantAnimation::valueChanged, icon, [icon](const QVariant &value) {
            icon->setOpacity(value.toDouble());
        });
        m_view = icon;
        // Lifts the fixed size that the bike variant sets; otherwise the widget would stay 120
        // square after a change of variant.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // A pulse already running carries on through a change of variant instead of starting over;
        // a zero duration means no pulse at all.
        if (m_pulse->duration() > 0 && m_pulse->state() != QAbstractAnimation::Running)
            m_pulse->start();
    }
    layout()->addWidget(m_view);
}

bool TavroloIconSvgAnimated::isPulsing() const
{
    return m_pulse->state() == QAbstractAnimation::Running;
}

TavroloIconSvgBouncySpinAnimated::TavroloIconSvgBouncySpinAnimated(TavroloSvgVariant variant,
                                                                   QWidget *parent)
    : QWidget(parent)
    , m_icon(new TavroloIconSvg(variant, this))
    , m_spin(new QVariantAnimation(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_icon);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(1.0);
    // The animation plays one turn per start; the finished handler starts the next after the rest.
    m_spin->setDuration(static_cast<int>(Motion::of(MotionKind::BouncySpin).duration.count()));
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        showFrame(value.toDouble());
    });
    // The rest at full size, then the jump back and the next turn; ends with the widget.
    connect(m_spin, &QVariantAnimation::finished, this, [this] {
        QTimer::singleShot(kSpinRestMs, this, [this] {
            // freezeAt may be called during the rest, when stopping the animation does not cancel
            // the pending timer. The flag keeps that timer from replacing the frozen frame.
            if (m_frozen)
                return;
            showFrame(0);
            m_spin->start();
        });
    });
    // Sets the starting scale of 0.8 even when a zero duration keeps the spin from starting.
    showFrame(0);
    if (m_spin->duration() > 0)
        m_spin->start();
}

void TavroloIconSvgBouncySpinAnimated::freezeAt(double t)
{
    // Set for good: nothing here clears it, so the spin does not resume after a freeze.
    m_frozen = true;
    m_spin->stop();
    showFrame(t);
}

void TavroloIconSvgBouncySpinAnimated::showFrame(double t)
{
    // The turn slows towards its end while the scale bounces from 0.8 up to 1.2. At t = 0.5 the
    // turn is 0.875, or 315 degrees, and the scale about 1.11. At t = 1 the full turn looks like
    // none, so the jump back to 0 shows in the scale alone.
    m_icon->setTurn(QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t));
    m_icon->setScale(0.8 + 0.4 * QEasingCurve(QEasingCurve::OutBounce).valueForProgress(t));
}

} // namespace tavrolo::kit
