/*
 * Paints a colour picker and turns mouse drags into a colour held as separate hue, saturation,
 * value and alpha fractions. The geometry comes from one function, hsvPickerLayout(), which
 * sizing, painting and hit testing call afresh, so what is drawn and what is hit agree. A press
 * picks the part to drag, dragTo() maps the pointer to a fraction, and the repaint and the
 * callback follow. With a palette switch width set, the picker also watches its window and resizes
 * itself, since the two palettes differ in height.
 */
#include "ui_kit/kit/choice/hsv_color_picker.h"

#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavrolo::kit {
namespace {

constexpr int kSquareHeight = 180;
constexpr int kBarHeight = 14;
constexpr int kGap = 12;
constexpr int kLabelLineHeight = 18;
constexpr int kThumbInset = 10;

int percent(double fraction)
{
    return static_cast<int>(std::lround(fraction * 100.0));
}

// QColor reports the hue of a grey as -1, shown here as 0. The modulo folds a rounded full turn
// back: 0.999 * 360 = 359.64 rounds to 360 and shows as 0.
int degrees(double hueFraction)
{
    return hueFraction < 0.0 ? 0 : static_cast<int>(std::lround(hueFraction * 360.0)) % 360;
}

QString alphaSuffix(const QColor &color)
{
    return color.alpha() == 255 ? QString() : QStringLiteral(", %1%").arg(percent(color.alphaF()));
}

void paintCheckerboard(QPainter &painter, const QRect &area)
{
    constexpr int cell = 7;
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    for (int y = area.top(); y < area.bottom(); y += cell) {
        for (int x = area.left() + ((y - area.top()) / cell % 2) * cell; x < area.right();
             x += 2 * cell)
            painter.fillRect(QRect(x, y, cell, cell), QColor(0xCC, 0xCC, 0xCC));
    }
    painter.restore();
}

void paintThumb(QPainter &painter, QPointF centre, int radius)
{
    painter.setBrush(Qt::NoBrush);
    // The black ring is one pixel wider than the white one over it, so a thin dark rim keeps the
    // thumb visible on light colours.
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

// At width 300 with alpha, inner is 280: the plain palette puts the hue bar at 202, the alpha bar
// at 228 and the labels at 254, 308 high in all. The strip palette needs no row for the hue, so
// its height is 282. Without alpha, alphaBar stays a null rectangle and either height shrinks by
// 26.
HsvPickerLayout hsvPickerLayout(int width, bool showAlpha, HsvPalette palette)
{
    // Inset by the thumbs' radius, so that a thumb at an edge is drawn whole.
    const int inner = width - 2 * kThumbInset;
    HsvPickerLayout layout;
    int y = kThumbInset + kSquareHeight + kGap;
    if (palette == HsvPalette::hsvWithHue) {
        const int strip = kBarHeight + 4;
        layout.square = QRect(kThumbInset, kThumbInset, inner - strip, kSquareHeight);
        layout.hueBar = QRect(kThumbInset + inner - strip, kThumbInset, strip, kSquareHeight);
    } else {
        layout.square = QRect(kThumbInset, kThumbInset, inner, kSquareHeight);
        layout.hueBar = QRect(kThumbInset, y, inner, kBarHeight);
        y += kBarHeight + kGap;
    }
    if (showAlpha) {
        layout.alphaBar = QRect(kThumbInset, y, inner, kBarHeight);
        y += kBarHeight + kGap;
    }
    layout.labels = QRect(kThumbInset, y, inner, 3 * kLabelLineHeight);
    layout.height = y + layout.labels.height();
    return layout;
}

QPointF saturationValueAt(const QRect &square, QPoint point)
{
    // Dividing by width - 1 makes the last pixel column exactly 1.0: in a square 280 wide from 10,
    // x = 289 gives 279 / 279. The max() prevents a division by zero, and the clamp holds a drag
    // that has left the square at its edge.
    const double x = std::clamp(
        static_cast<double>(point.x() - square.left()) / std::max(1, square.width() - 1), 0.0, 1.0);
    const double y = std::clamp(
        static_cast<double>(point.y() - square.top()) / std::max(1, square.height() - 1), 0.0, 1.0);
    return {x, 1.0 - y};
}

double sliderFractionAt(const QRect &bar, int x)
{
    return std::clamp(static_cast<double>(x - bar.left()) / std::max(1, bar.width() - 1), 0.0, 1.0);
}

QStringList colorValueLabels(const QColor &color)
{
    const QColor hsv = color.toHsv();
    const QColor hsl = color.toHsl();
    const QString alpha = alphaSuffix(color);
    return {QStringLiteral("RGB %1, %2, %3").arg(color.red()).arg(color.green()).arg(color.blue())
                + alpha,
            QStringLiteral("HSV %1°, %2%, %3%")
                    .arg(degrees(hsv.hsvHueF()))
                    .arg(percent(hsv.hsvSaturationF()))
                    .arg(percent(hsv.valueF()))
                + alpha,
            QStringLiteral("HSL %1°, %2%, %3%")
                    .arg(degrees(hsl.hslHueF()))
                    .arg(percent(hsl.hslSaturationF()))
                    .arg(percent(hsl.lightnessF()))
                + alpha};
}

HsvColorPicker::HsvColorPicker(HsvColorPickerOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setColor(m_options.initial);
    // The picker may still be moved into another window, so with a palette switch this size is
    // provisional; showEvent() sets it again.
    setFixedSize(sizeHint());
    setCursor(Qt::CrossCursor);
}

widget_spec::ArgbColor HsvColorPicker::color() const
{
    // Without the alpha slider the result is opaque, even if setColor() was given a translucent
    // colour and m_alpha holds that value.
    const QColor color = QColor::fromHsvF(static_cast<float>(m_hue),
                                          static_cast<float>(m_saturation),
                                          static_cast<float>(m_value),
                                          static_cast<float>(m_options.showAlpha ? m_alpha : 1.0));
    return {static_cast<std::uint32_t>(color.rgba())};
}

void HsvColorPicker::setColor(widget_spec::ArgbColor color)
{
    const QColor hsv = QColor::fromRgba(color.argb).toHsv();
    // Black, white and greys have a hue of -1; skipping it leaves the hue thumb and the square's
    // base colour where they were. Setting a colour here does not call onChanged.
    if (hsv.hsvHueF() >= 0.0F)
        m_hue = hsv.hsvHueF();
    m_saturation = hsv.hsvSaturationF();
    m_value = hsv.valueF();
    m_alpha = hsv.alphaF();
    update();
}

QSize HsvColorPicker::sizeHint() const
{
    return {kHsvColorPickerWidth,
            hsvPickerLayout(kHsvColorPickerWidth, m_options.showAlpha, palette()).height};
}

HsvPalette HsvColorPicker::palette() const
{
    if (!m_options.paletteSwitchWidth)
        return HsvPalette::hsv;
    return window()->width() < *m_options.paletteSwitchWidth ? HsvPalette::hsvWithHue
                                                             : HsvPalette::hsv;
}

void HsvColorPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing again in the same window changes nothing; after a move to another window the filter
    // must leave the old one first. The QPointer reads as null once the watched window is
    // destroyed.
    if (!m_options.paletteSwitchWidth || m_watchedWindow == window())
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window();
    m_watchedWindow->installEventFilter(this);
    setFixedSize(sizeHint());
}

bool HsvColorPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize) {
        // The window already has its new width when the resize event arrives, so palette() and the
        // height follow from it. The event is not consumed and goes on to the window.
        setFixedSize(sizeHint());
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void HsvColorPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const HsvPickerLayout layout = hsvPickerLayout(width(), m_options.showAlpha, palette());
    paintSquare(painter, layout);
    paintSliders(painter, layout);
    paintLabels(painter, layout);
}

void HsvColorPicker::paintSquare(QPainter &painter, const HsvPickerLayout &layout) const
{
    const QRect &square = layout.square;
    QPainterPath rounded;
    rounded.addRoundedRect(square, 6, 6);
    painter.save();
    painter.setClipPath(rounded);
    // Three layers build the square: the pure hue, white fading out to the right for saturation,
    // black growing downwards for value. For red at saturation 0.5 and value 0.5, white gives
    // about (255, 128, 128), and black, which must come last, halves that to (128, 64, 64).
    painter.fillRect(square, QColor::fromHsvF(static_cast<float>(m_hue), 1.0F, 1.0F));
    QLinearGradient white(square.topLeft(), square.topRight());
    white.setColorAt(0, Qt::white);
    white.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(square, white);
    QLinearGradient black(square.topLeft(), square.bottomLeft());
    black.setColorAt(0, QColor(0, 0, 0, 0));
    black.setColorAt(1, Qt::black);
    painter.fillRect(square, black);
    // The clip has to end before the thumb is drawn, else a thumb at an edge would be cut.
    painter.restore();
    paintThumb(painter,
               QPointF(square.left() + m_saturation * (square.width() - 1),
                       square.top() + (1.0 - m_value) * (square.height() - 1)),
               7);
}

void HsvColorPicker::paintSliders(QPainter &painter, const HsvPickerLayout &layout) const
{
    const QRect &hue = layout.hueBar;
    const bool vertical = hue.height() > hue.width();
    QLinearGradient rainbow(hue.topLeft(), vertical ? hue.bottomLeft() : hue.topRight());
    // The stops stand 60 degrees apart, and the last returns to hue 0, so the bar ends in the red
    // it began with.
    for (int step = 0; step <= 6; ++step)
        rainbow.setColorAt(step / 6.0,
                           QColor::fromHsvF(step == 6 ? 0.0F : step / 6.0F, 1.0F, 1.0F));
    painter.setPen(Qt::NoPen);
    painter.setBrush(rainbow);
    painter.drawRoundedRect(hue, kBarHeight / 2.0, kBarHeight / 2.0);
    paintThumb(painter,
               vertical ? QPointF(hue.center().x() + 0.5, hue.top() + m_hue * (hue.height() - 1))
                        : QPointF(hue.left() + m_hue * (hue.width() - 1), hue.center().y() + 0.5),
               8);
    if (!m_options.showAlpha)
        return;
    const QRect &alpha = layout.alphaBar;
    paintCheckerboard(painter, alpha);
    QColor opaque = QColor::fromHsvF(
        static_cast<float>(m_hue), static_cast<float>(m_saturation), static_cast<float>(m_value));
    QColor clear = opaque;
    clear.setAlpha(0);
    QLinearGradient fade(alpha.topLeft(), alpha.topRight());
    fade.setColorAt(0, clear);
    fade.setColorAt(1, opaque);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fade);
    painter.drawRect(alpha);
    paintThumb(painter,
               QPointF(alpha.left() + m_alpha * (alpha.width() - 1), alpha.center().y() + 0.5),
               8);
}

void HsvColorPicker::paintLabels(QPainter &painter, const HsvPickerLayout &layout) const
{
    const ThemeTokens &tokens = ThemeService::current();
    const TextStyle style = tokens.app.text.bodySmall;
    painter.setFont(style.font());
    painter.setPen(tokens.app.scheme.onSurface);
    // The labels describe the rounded 8-bit colour, not the stored fractions: with the value
    // dragged to 0 they read hue 0 and saturation 0 while the thumbs keep their places.
    const QStringList labels = colorValueLabels(QColor::fromRgba(color().argb));
    QRect line = layout.labels;
    line.setHeight(kLabelLineHeight);
    for (const QString &label : labels) {
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, label);
        line.translate(0, kLabelLineHeight);
    }
}

void HsvColorPicker::mousePressEvent(QMouseEvent *event)
{
    const HsvPickerLayout layout = hsvPickerLayout(width(), m_options.showAlpha, palette());
    const QPoint at = event->position().toPoint();
    // The square is tested first because the strip palette's hue bar touches it, and the 4 pixels
    // of tolerance around that bar reach into the square.
    if (layout.square.contains(at))
        m_drag = Drag::Square;
    else if (layout.hueBar.adjusted(-4, -4, 4, 4).contains(at))
        m_drag = Drag::Hue;
    else if (m_options.showAlpha && layout.alphaBar.adjusted(0, -4, 0, 4).contains(at))
        m_drag = Drag::Alpha;
    else
        m_drag = Drag::None;
    dragTo(at);
}

void HsvColorPicker::mouseMoveEvent(QMouseEvent *event)
{
    dragTo(event->position().toPoint());
}

void HsvColorPicker::mouseReleaseEvent(QMouseEvent *)
{
    m_drag = Drag::None;
}

void HsvColorPicker::dragTo(QPoint point)
{
    const HsvPickerLayout layout = hsvPickerLayout(width(), m_options.showAlpha, palette());
    switch (m_drag) {
    case Drag::None:
        return;
    case Drag::Square: {
        const QPointF sv = saturationValueAt(layout.square, point);
        m_saturation = sv.x();
        m_value = sv.y();
        break;
    }
    case Drag::Hue: {
        // sliderFractionAt() measures along x only, so a vertical bar is passed transposed, with y
        // as the position: the strip at (272, 10), 18 by 180, becomes (10, 272), 180 by 18, and y
        // = 189 gives 1.0.
        const QRect &bar = layout.hueBar;
        // The strip beside the square runs from top to bottom.
        const double fraction =
            bar.height() > bar.width() ? sliderFractionAt(
                QRect(bar.top(), bar.left(), bar.height(), bar.width()), point.y())
                                       : sliderFractionAt(bar, point.x());
        // Hue 1.0 is the same red as 0.0; the cap keeps the stored hue just short of a full turn.
        m_hue = std::min(fraction, 0.9999);
        break;
    }
    case Drag::Alpha:
        m_alpha = sliderFractionAt(layout.alphaBar, point.x());
        break;
    }
    update();
    if (m_options.onChanged)
        m_options.onChanged(color());
}

} // namespace tavrolo::kit
