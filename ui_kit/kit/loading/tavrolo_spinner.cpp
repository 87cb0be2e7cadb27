/*
 * Draws a turning arc for waits of unknown length, and a labelled bar for progress. The ring's
 * moving state is one phase from 0 to 1: the endless animation or freezeAt sets it and asks for a
 * repaint, and paintEvent derives the arc's start and length from it. The bar is set up once, in
 * its constructor.
 */
#include "ui_kit/kit/loading/tavrolo_spinner.h"

#include "common/ui_util.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <numbers>

namespace tavrolo::kit {

namespace {
constexpr int kTurnMs = 1400;
constexpr int kProgressSteps = 1000;
} // namespace

SpinnerLook spinnerLook(TavroloSpinnerSize size, std::optional<double> strokeWidth)
{
    if (size == TavroloSpinnerSize::Small)
        return {16, strokeWidth.value_or(2.0)};
    return {36, strokeWidth.value_or(4.0)};
}

TavroloSpinner::TavroloSpinner(TavroloSpinnerSize size,
                               std::optional<double> strokeWidth,
                               std::optional<QColor> color,
                               QWidget *parent)
    : QWidget(parent)
    , m_look(spinnerLook(size, strokeWidth))
    , m_color(color)
    , m_turn(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("tavrolo-spinner"));
    setFixedSize(m_look.box, m_look.box);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(1.0);
    m_turn->setDuration(kTurnMs);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_phase = value.toDouble();
        update();
    });
    // With reduced motion the phase stays 0, so the ring shows a still arc of 30 degrees.
    if (!common::shouldReduceMotion())
        m_turn->start();
}

void TavroloSpinner::freezeAt(double t)
{
    // Stopping first keeps a later animation tick from overwriting the phase.
    m_turn->stop();
    m_phase = t;
    update();
}

void TavroloSpinner::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on its path, so the ring moves in by half the stroke: a stroke of 4 in
    // the 36 box leaves a 32 square with its outer edge on the widget's edge.
    const double inset = m_look.strokeWidth / 2;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(m_color.value_or(ThemeService::current().app.scheme.primary),
                        m_look.strokeWidth,
                        Qt::SolidLine,
                        Qt::FlatCap));
    // The arc grows and shrinks while it turns.
    const double sweep = 30 + 240 * std::abs(std::sin(m_phase * std::numbers::pi));
    // Two clockwise turns per run, as Qt counts positive angles anticlockwise. Phases 0 and 1 both
    // draw 30 degrees from the same place (0 and -720), so the loop has no jump; at 0.5 the arc
    // spans 270 degrees.
    const double start = -m_phase * 720;
    painter.drawArc(ring, static_cast<int>(start * 16), static_cast<int>(-sweep * 16));
}

TavroloProgressIndicator::TavroloProgressIndicator(const QString &label,
                                                   double value,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_bar(new QProgressBar(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(16);
    auto *text = new QLabel(label, this);
    text->setTextFormat(Qt::PlainText);
    text->setFont(ThemeService::current().app.text.labelSmall.font());
    column->addWidget(text);
    column->addSpacing(8);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(4);
    if (value > 0)
        m_bar->setRange(0, kProgressSteps);
    else
        m_bar->setRange(0, 0);
    // Needs the range set first, as QProgressBar ignores a value outside it: 0.256 becomes 256 of
    // 1000, above the default maximum of 100. Values over 1 end at 1000.
    m_bar->setValue(static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * kProgressSteps)));
    column->addWidget(m_bar);
}

} // namespace tavrolo::kit
