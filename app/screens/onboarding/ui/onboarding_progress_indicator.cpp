/*
 * Draws the wizard's progress as labelled bars or as a row of joined dots, and glides between
 * steps. The step and the total are reduced to one number, a position; while an animation runs it
 * supplies the values in between, and otherwise the target itself is used. Both paint methods turn
 * that position into a share of colour per item through reachedAmount(). setCurrentStep() stores
 * the new step and target before it starts the animation, whose ticks merely request a repaint.
 * sizeHint() and the painting share the size constants and must keep to the same formulas.
 */
#include "screens/onboarding/ui/onboarding_progress_indicator.h"

#include "l10n/l10n.h"
#include "screens/onboarding/ui/internal/step_parts.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QImage>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tavrolo::onboarding::ui {

namespace {
constexpr double barHeight = 8;
constexpr double barGap = 8;
constexpr double labelGap = 10;
constexpr double shadowBlur = 12;
constexpr double shadowOffsetY = 4;
constexpr double dotSize = 6;
constexpr double connectorWidth = 18;
constexpr double connectorHeight = 2;
constexpr double connectorMargin = 2;
// The shadow's blur reaches beyond the bars; room is kept for it.
constexpr double shadowRoom = 10;

// Blends the four channels separately, alpha included, so a faint colour also gains opacity on its
// way to a full one. A `t` outside 0..1 is clamped and yields one of the two end colours.
QColor mix(const QColor &from, const QColor &to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t),
                            static_cast<float>(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

QString progressLabel()
{
    return l10n::L10n::pick(u"Setup progress", u"Käyttöönoton edistyminen");
}

// How much of the "reached" look the item at `index` has while the shown position moves: a
// segment up to the active one (position: its index), a dot below the count (position: the
// count).
double reachedAmount(int index, double position, bool segments)
{
    // For bars, the added 1 makes the active bar count as reached: position 0 gives bar 0 the
    // value 1 and bar 1 the value 0, and position 0.5 gives bar 1 the value 0.5. For dots,
    // position 2 gives dots 0 and 1 the value 1 and dot 2 the value 0.
    return std::clamp(position - index + (segments ? 1 : 0), 0.0, 1.0);
}
} // namespace

OnboardingProgressIndicator::OnboardingProgressIndicator(int currentStep,
                                                         int totalSteps,
                                                         OnboardingProgressIndicatorStyle style,
                                                         QWidget *parent)
    : QWidget(parent)
    , m_currentStep(currentStep)
    , m_totalSteps(totalSteps)
    , m_style(style)
{
    setObjectName(QStringLiteral("onboardingProgress"));
    // Start and target are equal, so the first paint shows the initial step without an animation.
    // shownPosition() reads the steps and the style, which the initialiser list has already set.
    m_shownFrom = m_shownTo = shownPosition();
    setAccessibleName(progressLabel());
    setAccessibleDescription(valueText());
    setSizePolicy(style == OnboardingProgressIndicatorStyle::segmented ? QSizePolicy::Expanding
                                                                       : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
}

// The animation is a child object of this widget, so QObject deletes it.
OnboardingProgressIndicator::~OnboardingProgressIndicator() = default;

int OnboardingProgressIndicator::segmentCount(int totalSteps)
{
    // Three steps give 2 segments; totals of 1, 0 or less give 1, so painting never divides by
    // zero. The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // does not allow.
    return std::clamp(totalSteps - 1, 1, std::max(1, totalSteps));
}

int OnboardingProgressIndicator::currentNumber(int currentStep, int totalSteps)
{
    // With three steps, step 0 and step 1 both show as 1, step 2 shows as 2, and a larger step
    // stays at 2.
    return std::clamp(currentStep, 1, segmentCount(totalSteps));
}

QString OnboardingProgressIndicator::valueText() const
{
    return QString::number(currentNumber(m_currentStep, m_totalSteps)) + QLatin1Char('/')
           + QString::number(segmentCount(m_totalSteps));
}

double OnboardingProgressIndicator::shownPosition() const
{
    // Bars use a zero-based index, one less than the number in the text: step 2 of 3 reads "2/2"
    // and has position 1.
    if (m_style == OnboardingProgressIndicatorStyle::segmented)
        return currentNumber(m_currentStep, m_totalSteps) - 1;
    // Dots use a count, so at least one dot is filled even at step 0.
    return std::clamp(m_currentStep, 1, std::max(1, m_totalSteps));
}

void OnboardingProgressIndicator::setCurrentStep(int currentStep)
{
    if (currentStep == m_currentStep)
        return;
    // Must be read before the target changes. If a move is still under way, the next one starts
    // from the value on screen, such as 0.4, and the colours do not jump.
    const double from = m_animation ? m_animation->currentValue().toDouble() : m_shownTo;
    m_currentStep = currentStep;
    // The accessible value names the new step at once and does not wait for the animation.
    setAccessibleDescription(valueText());
    m_shownFrom = from;
    m_shownTo = shownPosition();
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::ProgressStep);
    // A zero duration means no motion: the new target is painted directly, and no animation object
    // is created for it.
    if (motion.duration.count() == 0) {
        m_shownFrom = m_shownTo;
        update();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // start() does nothing on an animation that is already running, so it is stopped first to make
    // the new run begin at time zero.
    m_animation->stop();
    m_animation->setDuration(static_cast<int>(motion.duration.count()));
    m_animation->setEasingCurve(motion.easing);
    m_animation->setStartValue(from);
    m_animation->setEndValue(m_shownTo);
    m_animation->start();
}

QSize OnboardingProgressIndicator::sizeHint() const
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    if (m_style == OnboardingProgressIndicatorStyle::dots) {
        const int count = std::max(1, m_totalSteps);
        // Neighbouring dots are joined by a connector with a margin on both sides: three dots need
        // 3 * 6 + 2 * (18 + 4) = 62 pixels. paintDots() centres its content with the same sum.
        const double width = count * dotSize + (count - 1) * (connectorWidth + 2 * connectorMargin);
        return {static_cast<int>(std::ceil(width)), static_cast<int>(dotSize)};
    }
    const QFontMetrics metrics(tokens.app.text.labelMedium.font());
    // The width of 200 is just a preference, because the bars' size policy is Expanding. The
    // height is the text line plus 10 + 8 + 10.
    return {200, static_cast<int>(metrics.height() + labelGap + barHeight + shadowRoom)};
}

void OnboardingProgressIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_style == OnboardingProgressIndicatorStyle::segmented)
        paintSegmented(painter);
    else
        paintDots(painter);
}

void OnboardingProgressIndicator::paintSegmented(QPainter &painter)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const auto &scheme = tokens.app.scheme;
    const QColor primary = scheme.primary;
    const QColor idle =
        scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface;
    // The animated value counts only while the animation runs; before the first run and after the
    // last one the target is exact.
    const double position = m_animation && m_animation->state() == QAbstractAnimation::Running
                                ? m_animation->currentValue().toDouble()
                                : m_shownTo;

    const kit::TextStyle labelStyle = tokens.app.text.labelMedium;
    const QFont labelFont = labelStyle.withWeight(600).font();
    const QFont valueFont = labelStyle.withWeight(700).font();
    const QFontMetrics metrics(labelFont);
    painter.setFont(labelFont);
    painter.setPen(kit::withOpacityScaled(scheme.onSurface, 0.72));
    const double textHeight = metrics.height();
    painter.drawText(
        QRectF(0, 0, width(), textHeight), Qt::AlignLeft | Qt::AlignVCenter, progressLabel());
    painter.setFont(valueFont);
    painter.setPen(primary);
    painter.drawText(
        QRectF(0, 0, width(), textHeight), Qt::AlignRight | Qt::AlignVCenter, valueText());

    const int count = segmentCount(m_totalSteps);
    const double top = textHeight + labelGap;
    // The gaps are taken off before dividing: 200 pixels and 2 bars give (200 - 8) / 2 = 96, so
    // the bars start at 0 and 104.
    const double segmentWidth = (width() - barGap * (count - 1)) / count;
    // Taken from the target and not from the moving position, so the shadow belongs to the new bar
    // from the first frame. Going forward it fades in with that bar; going back, the bar is
    // already reached and has its full shadow at once.
    const double active = std::round(m_shownTo);
    for (int i = 0; i < count; ++i) {
        const QRectF bar(i * (segmentWidth + barGap), top, segmentWidth, barHeight);
        const double reached = reachedAmount(i, position, true);
        if (i == static_cast<int>(active)) {
            // The active bar's soft shadow: primary at 22 %, 4 px down, blur 12.
            const qreal ratio = devicePixelRatioF();
            const double pad = shadowBlur;
            // The image has room for the blur on all four sides and is sized in device pixels: a
            // 96 x 8 bar gives 120 x 32 logical pixels, or 240 x 64 at a ratio of 2.
            QImage shadow(QSize(static_cast<int>((bar.width() + 2 * pad) * ratio),
                                static_cast<int>((bar.height() + 2 * pad) * ratio)),
                          QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels until it is filled.
            shadow.fill(Qt::transparent);
            {
                // The inner scope ends this painter before the blur changes the image it paints
                // on.
                QPainter shadowPainter(&shadow);
                shadowPainter.setRenderHint(QPainter::Antialiasing);
                shadowPainter.scale(ratio, ratio);
                shadowPainter.setPen(Qt::NoPen);
                shadowPainter.setBrush(kit::withOpacityScaled(primary, 0.22 * reached));
                shadowPainter.drawRoundedRect(
                    QRectF(pad, pad, bar.width(), bar.height()), barHeight / 2, barHeight / 2);
            }
            // The blur works on device pixels, so its size grows with the ratio. The ratio is set
            // on the image afterwards, which makes drawImage() place it in logical size.
            kit::gaussianBlur(shadow, shadowBlur / 2 * ratio);
            shadow.setDevicePixelRatio(ratio);
            painter.drawImage(QPointF(bar.left() - pad, bar.top() - pad + shadowOffsetY), shadow);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(mix(idle, primary, reached));
        painter.drawRoundedRect(bar, barHeight / 2, barHeight / 2);
    }
}

void OnboardingProgressIndicator::paintDots(QPainter &painter)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const QColor primary = tokens.app.scheme.primary;
    const QColor faint = kit::withOpacityScaled(tokens.app.scheme.onSurface, 0.28);
    const double position = m_animation && m_animation->state() == QAbstractAnimation::Running
                                ? m_animation->currentValue().toDouble()
                                : m_shownTo;
    const int count = std::max(1, m_totalSteps);
    const double contentWidth =
        count * dotSize + (count - 1) * (connectorWidth + 2 * connectorMargin);
    // The row is centred in whatever width the layout gives; x then moves on as the items are
    // drawn.
    double x = (width() - contentWidth) / 2;
    const double middle = height() / 2.0;
    for (int i = 0; i < count; ++i) {
        const double reached = reachedAmount(i, position, false);
        if (i > 0) {
            x += connectorMargin;
            // The previous dot may have left its border pen set, which would outline the
            // connector.
            painter.setPen(Qt::NoPen);
            // A connector shares the amount of the dot to its right, so the two change colour
            // together.
            painter.setBrush(mix(faint, primary, reached));
            painter.drawRoundedRect(
                QRectF(x, middle - connectorHeight / 2, connectorWidth, connectorHeight), 1, 1);
            x += connectorWidth + connectorMargin;
        }
        const QRectF dot(x, middle - dotSize / 2, dotSize, dotSize);
        // The fill appears as the border disappears: at 0 there is just the faint ring, at 1 just
        // the filled dot.
        painter.setBrush(kit::withOpacityScaled(primary, reached));
        // The border is drawn inside the dot's edge.
        painter.setPen(reached < 1 ? QPen(kit::withOpacityScaled(faint, 1 - reached), 1.5)
                                   : Qt::NoPen);
        // The pen is centred on the outline, so half of its 1.5 width is taken off each side to
        // stay within the dot's square.
        painter.drawEllipse(dot.adjusted(0.75, 0.75, -0.75, -0.75));
        x += dotSize;
    }
}

} // namespace tavrolo::onboarding::ui
