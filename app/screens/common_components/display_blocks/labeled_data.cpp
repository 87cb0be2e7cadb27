/*
 * Three painted widgets that show a short text or a label with its value, without child labels.
 * Their texts are built as PaintedText from the current theme at the time of measuring or
 * painting, so sizeHint() and paintEvent() must use the same styles and gaps to agree. LabeledData
 * takes its geometry from the free function labeledDataLayout() and its background from a
 * HoverFill, CompactLabeledData aligns value and unit on a shared baseline and caches its measured
 * size, and OutlinedText draws a border around one text.
 */
#include "screens/common_components/display_blocks/labeled_data.h"

#include "screens/common_components/display_blocks/internal/hover_fill.h"
#include "screens/common_components/display_blocks/internal/painted_text.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavrolo::display_blocks {
namespace {

constexpr double labeledDataPadding = 4;
constexpr double labeledDataRadius = 4;
constexpr double horizontalLabelGap = 4;
constexpr double horizontalLabelRaise = 2;
constexpr std::chrono::milliseconds labeledDataFade{200};

constexpr double compactValueGap = 2;
constexpr double compactUnitGap = 4;

constexpr double outlinedPaddingX = 8;
constexpr double outlinedPaddingY = 4;
constexpr double outlinedRadius = 16;

// Looks the theme up on each call, so a style fetched through it is that of the moment.
const kit::AppTheme &appTheme()
{
    return kit::ThemeService::current().app;
}

PaintedText labelText(const QString &text)
{
    return {text, appTheme().text.labelSmall};
}

PaintedText valueText(const QString &text)
{
    return {text, appTheme().text.titleSmall};
}

kit::TextStyle compactValueStyle()
{
    return appTheme().text.titleMedium.withWeight(700);
}

PaintedText compactValueText(const QString &text)
{
    return {text, compactValueStyle()};
}

// Rounds up, since a widget has whole-pixel sizes and rounding down could cut the last fraction of
// a text.
QSize ceilSize(QSizeF size)
{
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

} // namespace

// The label and value rectangles are fitted to `width`, while the box is built from the natural
// sizes alone. A caller that wants just the box can therefore pass any width.
LabeledDataLayout
labeledDataLayout(DataOrientation orientation, QSizeF labelSize, QSizeF valueSize, double width)
{
    const double pad = labeledDataPadding;
    const double room = std::max(0.0, width - 2 * pad);
    // Label and value are each cut to the room between the paddings. With a 40x16 label, a 60x20
    // value and width 50, the room is 42: the label keeps 40, the value starts at y 20 and gets
    // 42, and the box asks for 68x44.
    if (orientation == DataOrientation::vertical) {
        const QRectF label(pad, pad, std::min(labelSize.width(), room), labelSize.height());
        const QRectF value(
            pad, label.bottom(), std::min(valueSize.width(), room), valueSize.height());
        return {label,
                value,
                {std::max(labelSize.width(), valueSize.width()) + 2 * pad,
                 labelSize.height() + valueSize.height() + 2 * pad}};
    }
    // The line must hold the label together with its raise, so a label nearly as high as the value
    // makes the line higher. Heights 20 for the value and 16 for the label give max(20, 18) = 20.
    const double line = std::max(valueSize.height(), labelSize.height() + horizontalLabelRaise);
    // The value gives way while the label keeps its natural width. In width 100 with a 30-wide
    // label and a 70-wide value, the value gets 92 - 4 - 30 = 58 and the label runs from x 66 to
    // 96. When nothing is left, the value's width stops at 0 instead of going negative.
    const double valueWidth =
        std::min(valueSize.width(), std::max(0.0, room - horizontalLabelGap - labelSize.width()));
    const QRectF value(pad, pad + line - valueSize.height(), valueWidth, valueSize.height());
    // Both texts are placed from the bottom of the line. With heights 20 and 16 the value ends at
    // y 24 and the label at 22, the raise of 2.
    const QRectF label(value.right() + horizontalLabelGap,
                       pad + line - horizontalLabelRaise - labelSize.height(),
                       labelSize.width(),
                       labelSize.height());
    return {label,
            value,
            {valueSize.width() + horizontalLabelGap + labelSize.width() + 2 * pad, line + 2 * pad}};
}

LabeledData::LabeledData(QString label, QString value, DataOrientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_value(std::move(value))
    , m_orientation(orientation)
    , m_fill(new HoverFill(this,
                           {.targetFor =
                                [](bool hovered) {
                                    // The lambda reads the theme when it is called, not when the
                                    // widget is built.
                                    return hovered ? appTheme().focusColor
                                                   : QColor(Qt::transparent);
                                },
                            .duration = labeledDataFade}))
{
    // Horizontal blocks take the width on offer. Vertical ones stay at most as wide as their hint
    // but may shrink below it, which is when the texts are cut.
    setSizePolicy(orientation == DataOrientation::horizontal ? QSizePolicy::Expanding
                                                             : QSizePolicy::Maximum,
                  QSizePolicy::Fixed);
}

QColor LabeledData::targetFill() const
{
    return m_fill->target();
}

QSize LabeledData::sizeHint() const
{
    // Width 0 is enough here because the box does not depend on it; the collapsed text rectangles
    // are dropped.
    return ceilSize(
        labeledDataLayout(m_orientation, labelText(m_label).size(), valueText(m_value).size(), 0)
            .box);
}

QSize LabeledData::minimumSizeHint() const
{
    // Lets a layout squeeze the block down to its two paddings, 8 wide, while its full height is
    // kept.
    return {int(2 * labeledDataPadding), sizeHint().height()};
}

bool LabeledData::isHovered() const
{
    return m_fill->isHovered();
}

void LabeledData::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill->current());
    painter.drawRoundedRect(QRectF(rect()), labeledDataRadius, labeledDataRadius);

    const PaintedText label = labelText(m_label);
    const PaintedText value = valueText(m_value);
    // Uses the real width, unlike sizeHint(), so the rectangles reflect any cut made necessary by
    // the layout.
    const LabeledDataLayout layout =
        labeledDataLayout(m_orientation, label.size(), value.size(), width());
    const QColor plain = appTheme().scheme.onSurface;
    label.paint(painter,
                layout.label.topLeft(),
                colorOf(appTheme().text.labelSmall, plain),
                layout.label.width());
    value.paint(painter,
                layout.value.topLeft(),
                colorOf(appTheme().text.titleSmall, plain),
                layout.value.width(),
                m_orientation == DataOrientation::vertical ? PaintedText::Overflow::Ellipsis
                                                           : PaintedText::Overflow::Clip);
}

CompactLabeledData::CompactLabeledData(QString label,
                                       QString value,
                                       std::optional<QString> unit,
                                       QWidget *parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_value(std::move(value))
    , m_unit(std::move(unit))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Painted, so the pair is named for screen readers (and tests) as it reads.
    setAccessibleName(m_label + QStringLiteral(": ") + m_value
                      + (m_unit && !m_unit->isEmpty() ? u' ' + *m_unit : QString()));
}

QSize CompactLabeledData::sizeHint() const
{
    const kit::TextStyle &labelStyle = appTheme().text.bodySmall;
    const kit::TextStyle valueStyle = compactValueStyle();
    // The texts are set in the constructor alone, so the two styles are the whole key of the
    // cache. The unit is measured in the label's style and needs no entry of its own. A theme
    // change that alters either style leads to a new measurement.
    if (m_measure && m_measure->label == labelStyle && m_measure->value == valueStyle)
        return m_measure->size;
    const PaintedText label(m_label, labelStyle);
    const PaintedText value(m_value, valueStyle);
    double lineWidth = value.size().width();
    double lineHeight = value.size().height();
    if (m_unit) {
        const PaintedText unit(*m_unit, labelStyle);
        lineWidth += compactUnitGap + unit.size().width();
        lineHeight = std::max(lineHeight, unit.size().height());
    }
    // The width is that of the wider line: a 50-wide label over a 40-wide value with a 20-wide
    // unit gives max(50, 40 + 4 + 20) = 64.
    const QSize size = ceilSize({std::max(label.size().width(), lineWidth),
                                 label.size().height() + compactValueGap + lineHeight});
    m_measure = Measure{labelStyle, valueStyle, size};
    return size;
}

void CompactLabeledData::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &text = appTheme().text;
    const QColor plain = appTheme().scheme.onSurface;
    const PaintedText label(m_label, text.bodySmall);
    label.paint(painter, {0, 0}, colorOf(text.bodySmall, plain), width());
    const PaintedText value = compactValueText(m_value);
    const double top = label.size().height() + compactValueGap;
    std::optional<PaintedText> unit;
    if (m_unit)
        unit.emplace(*m_unit, text.bodySmall);
    // Both texts sit on the deeper of the two baselines.
    const double baseline = std::max(value.baseline(), unit ? unit->baseline() : 0.0);
    value.paint(
        painter, {0, top + baseline - value.baseline()}, colorOf(text.titleMedium, plain), width());
    if (!unit)
        return;
    // The alpha is scaled rather than set, so a style colour that is already translucent keeps its
    // own transparency as well: 0.5 becomes 0.35.
    QColor unitColor = colorOf(text.bodySmall, plain);
    unitColor.setAlphaF(unitColor.alphaF() * 0.7F);
    // Placed after the value's natural width, matching the line width that sizeHint() reserves.
    const double x = value.size().width() + compactUnitGap;
    unit->paint(painter, {x, top + baseline - unit->baseline()}, unitColor, width() - x);
}

OutlinedText::OutlinedText(QString text, QColor borderColor, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_borderColor(std::move(borderColor))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize OutlinedText::sizeHint() const
{
    const QSizeF text = labelText(m_text).size();
    // The paddings here are the ones paintEvent() offsets the text by; changing them in one place
    // alone would cut or shift the text.
    return ceilSize({text.width() + 2 * outlinedPaddingX, text.height() + 2 * outlinedPaddingY});
}

void OutlinedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_borderColor, 1));
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width is taken off each side, so the border lies fully inside the widget. Qt
    // limits the corner radius to half of a side, so a low box gets fully curved ends.
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), outlinedRadius, outlinedRadius);
    labelText(m_text).paint(painter,
                            {outlinedPaddingX, outlinedPaddingY},
                            colorOf(appTheme().text.labelSmall, appTheme().scheme.onSurface),
                            width() - 2 * outlinedPaddingX);
}

} // namespace tavrolo::display_blocks
