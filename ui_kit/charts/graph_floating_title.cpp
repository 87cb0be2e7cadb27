/*
 * Keeps the chart title's opacity in step with the hover controller, the card's hover state and
 * the theme, and shares the row between the text and an optional trailing widget. Changes to those
 * three inputs end in fadeToTarget, which moves the opacity effect from its present value to
 * targetOpacity. The text's box is worked out afresh for each paint, while the trailing widget is
 * placed from that same box when it is set and when the title is resized.
 */
#include "ui_kit/charts/graph_floating_title.h"

#include "ui_kit/chart_core/chart_frame_layout.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>

namespace tavrolo::charts {

using TitleMetrics = chart_core::ChartFrameMetrics;

namespace {

constexpr double titleFontSize = 16.0;
constexpr double titleLineHeight = 1.2;
constexpr int titleWeight = 600;
constexpr double textShare = 3.0;
constexpr double trailingShare = 2.0;

kit::TextStyle titleStyle()
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const bool dark = tokens.brightness() == kit::Brightness::Dark;
    kit::TextStyle style = tokens.app.text.titleMedium.withSize(titleFontSize)
                               .withWeight(titleWeight)
                               .withColor(dark ? QColor(Qt::white) : tokens.app.scheme.onSurface);
    style.lineHeight = titleLineHeight;
    return style;
}

bool darkTheme()
{
    return kit::ThemeService::current().brightness() == kit::Brightness::Dark;
}

} // namespace

GraphFloatingTitle::GraphFloatingTitle(chart_core::ChartHoverController &hover, QWidget *parent)
    : QWidget(parent)
    , m_hover(hover)
    , m_effect(new QGraphicsOpacityEffect(this))
{
    setObjectName(QStringLiteral("graphFloatingTitle"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Set directly, not through the fade, so the title starts at its resting opacity without an
    // animation.
    m_effect->setOpacity(targetOpacity());
    setGraphicsEffect(m_effect);
    m_fade.setDuration(fadeMs);
    m_fade.setEasingCurve(QEasingCurve::Linear);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_effect->setOpacity(value.toDouble());
    });
    connect(&hover, &chart_core::ChartHoverController::changed, this, [this] { fadeToTarget(); });
    // The target depends on the theme's brightness, so a theme change can start a fade; the
    // repaint picks up the new text colour.
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] {
            fadeToTarget();
            update();
        });
}

void GraphFloatingTitle::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void GraphFloatingTitle::setTrailing(QWidget *trailing)
{
    // Passing the present widget again must stop here, because the next step deletes the old one.
    if (m_trailing == trailing)
        return;
    delete m_trailing.data();
    m_trailing = trailing;
    if (trailing) {
        trailing->setParent(this);
        trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
        trailing->show();
    }
    placeTrailing();
    update();
}

void GraphFloatingTitle::setCardHovered(bool hovered)
{
    m_cardHovered = hovered;
    fadeToTarget();
}

double GraphFloatingTitle::targetOpacity() const
{
    return chart_core::floatingTitleOpacity(
        m_hover.hoveredX().has_value(), m_cardHovered, darkTheme());
}

double GraphFloatingTitle::opacity() const
{
    return m_effect->opacity();
}

// A fade already heading for the target is left running, since hover changes can come often and
// each restart would begin the full duration again. Otherwise the fade starts from the opacity
// drawn now, so a reversal halfway does not jump.
void GraphFloatingTitle::fadeToTarget()
{
    const double target = targetOpacity();
    if (m_fade.state() == QAbstractAnimation::Running && m_fade.endValue().toDouble() == target)
        return;
    m_fade.stop();
    if (m_effect->opacity() == target)
        return;
    m_fade.setStartValue(m_effect->opacity());
    m_fade.setEndValue(target);
    m_fade.start();
}

// With a trailing widget the text gets at most three fifths of the content width less the gap, and
// no more than its own advance. If 250 px remain after the gap, the limit is 150: a title needing
// 90 gets 90 and leaves 160 to the widget, one needing 200 is elided at 150.
QRectF GraphFloatingTitle::textBox() const
{
    const QRectF content = QRectF(rect()).adjusted(TitleMetrics::titleMargin,
                                                   TitleMetrics::titleMargin,
                                                   -TitleMetrics::titleMargin,
                                                   -TitleMetrics::titleMargin);
    if (!m_trailing)
        return content;
    const double share = (content.width() - TitleMetrics::titleTrailingGap) * textShare
                         / (textShare + trailingShare);
    const double needed = QFontMetricsF(titleStyle().font()).horizontalAdvance(m_title);
    return {
        content.left(), content.top(), std::max(0.0, std::min(share, needed)), content.height()};
}

void GraphFloatingTitle::placeTrailing()
{
    if (!m_trailing)
        return;
    const QRectF text = textBox();
    const double left = text.right() + TitleMetrics::titleTrailingGap;
    const double right = width() - TitleMetrics::titleMargin;
    // The widget keeps its hinted height and is centred in the row; only its width follows the
    // space left.
    const double height = m_trailing->sizeHint().height();
    m_trailing->setGeometry(
        QRectF(left, (this->height() - height) / 2, std::max(0.0, right - left), height).toRect());
}

void GraphFloatingTitle::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTrailing();
}

void GraphFloatingTitle::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const kit::TextStyle style = titleStyle();
    painter.setFont(style.font());
    painter.setPen(style.color);
    const QRectF box = textBox();
    painter.drawText(
        box,
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(painter.font()).elidedText(m_title, Qt::ElideRight, box.width()));
}

} // namespace tavrolo::charts
