/*
 * Paints one formatted value with an optional count line under it, centred as a block. The texts
 * are worked out from the inputs on each call, and painting and the public rect and font getters
 * share one placement calculation, so what they report is what is drawn. When new inputs change
 * the value's text, the old text is kept and an animation restarts; each of its steps stores the
 * progress and asks for a repaint. A progress of 1 means at rest, which is also the starting
 * state.
 */
#include "ui_kit/content_widgets/query_value_widget.h"

#include "ui_kit/content_widgets/internal/tabular_text.h"
#include "ui_kit/content_widgets/internal/unit_animation.h"
#include "ui_kit/content_widgets/progress_layout.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace tavrolo::content_widgets {

namespace {

constexpr double valueInset = 16.0;
constexpr double countGap = 4.0;
constexpr double displaySize = 57.0;
/// Below this the count line gives its room to the value.
constexpr double minValueLineHeight = 24.0;

} // namespace

QueryValueWidget::QueryValueWidget(QueryValueInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_roll(makeUnitAnimation(this, kit::MotionKind::ValueRoll, [this](double t) {
        // The callback captures this, so the animation must not outlive the widget.
        m_rollT = t;
        update();
    }))
{
    setObjectName(QStringLiteral("queryValueWidget"));
}

void QueryValueWidget::setInputs(QueryValueInputs inputs)
{
    // Has to be read before the move below, because the text is computed from the inputs being
    // replaced.
    const QString before = valueText();
    m_inputs = std::move(inputs);
    // Texts are compared, not values: a change lost in rounding, or a new count alone, starts no
    // roll. Nor does a duration of 0.
    if (valueText() != before && m_roll->duration() > 0) {
        m_previousText = before;
        m_rollT = 0.0;
        // start() does nothing on a running animation, so a second change during a roll needs the
        // stop first. That roll then begins from the full text the interrupted one was heading
        // for.
        m_roll->stop();
        m_roll->start();
    }
    // Needed even without a roll, since the count may have changed.
    update();
}

QString QueryValueWidget::valueText() const
{
    return queryValueText(m_inputs.value, m_inputs.metric, m_inputs.useImperialUnits);
}

std::optional<QString> QueryValueWidget::countText() const
{
    return queryValueCountText(m_inputs.value, m_inputs.count);
}

QSize QueryValueWidget::sizeHint() const
{
    return {200, 140};
}

QRectF QueryValueWidget::contentRect() const
{
    return placement().inner;
}

QRectF QueryValueWidget::valueRect() const
{
    return placement().value;
}

QFont QueryValueWidget::valueFont() const
{
    return placement().valueFont;
}

QueryValueWidget::Placement QueryValueWidget::placement() const
{
    // A small card (a new widget's single cell) keeps a thinner margin and drops the count line
    // before the value would be cut.
    const double inset = std::min(valueInset, std::min(width(), height()) / 8.0);
    // At 200×140 the margin is min(16, 140 / 8 = 17.5) = 16, leaving 168×108; at 80×60 it is 7.5,
    // leaving 65×45.
    const QRectF inner = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const QString text = valueText();
    Placement placed;
    placed.inner = inner;
    placed.countFont = kit::ThemeService::current().app.text.bodySmall.font();
    const auto count = countText();
    double countHeight = count ? countGap + QFontMetricsF(placed.countFont).height() : 0.0;
    // With 40 pixels inside and a count block of 20, only 20 would remain, under 24, so the count
    // goes and the value gets all 40.
    if (inner.height() - countHeight < minValueLineHeight)
        countHeight = 0.0;
    // At least 1, so a collapsed widget still gives the font fitting a positive height.
    const double room = std::max(1.0, inner.height() - countHeight);
    placed.valueFont = fittedFont(sizedFont(displaySize, 700),
                                  text,
                                  inner.width(),
                                  std::min(queryValueMaxTextHeight(height()), room));
    // Capped at the room so that the value's box stays inside the margin even if the fitted font's
    // line is taller.
    const double lineHeight = std::min(QFontMetricsF(placed.valueFont).height(), room);
    const double top = inner.top() + (inner.height() - lineHeight - countHeight) / 2;
    placed.value = QRectF(inner.left(), top, inner.width(), lineHeight);
    // Otherwise the count rect stays empty, which paintEvent takes as "not shown".
    if (countHeight > 0)
        placed.count = QRectF(
            inner.left(), top + lineHeight + countGap, inner.width(), countHeight - countGap);
    return placed;
}

void QueryValueWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Placement placed = placement();
    // Rolling figures leave the value's box by up to 0.6 of a line; the clip keeps them out of the
    // margin.
    painter.setClipRect(placed.inner);
    paintValue(painter, placed.value, placed.valueFont);
    if (const auto count = countText(); count && !placed.count.isEmpty()) {
        paintElided(painter,
                    placed.countFont,
                    kit::ThemeService::current().app.scheme.onSurfaceVariant,
                    placed.count,
                    Qt::AlignHCenter,
                    *count);
    }
}

void QueryValueWidget::paintValue(QPainter &painter, const QRectF &box, const QFont &font) const
{
    const QColor color = kit::ThemeService::current().app.scheme.onSurface;
    const QFontMetricsF metrics(font);
    const QString text = valueText();
    // Positions follow the new text's width, also during a roll, so nothing jumps sideways when
    // the roll ends.
    const double left = box.center().x() - tabularWidth(font, text) / 2;
    const double baseline = box.top() + metrics.ascent();
    if (m_rollT >= 1.0 || m_previousText.isEmpty()) {
        paintTabular(painter, font, color, QPointF(left, baseline), text);
        return;
    }
    // Figures are matched from the right, where the units of a number sit; a changed figure
    // slides up and out while its successor slides in from below.
    const qsizetype shift = m_previousText.size() - text.size();
    const double travel = metrics.height() * 0.6;
    double x = left;
    // From "98" to "102" the shift is -1: "1" has no predecessor and only fades in, "0" replaces
    // "9" and "2" replaces "8". From "102" to "98" the shift is 1, so the old "1" is not visited
    // and vanishes at once.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString now(text[i]);
        const qsizetype oldIndex = i + shift;
        const QString was = oldIndex >= 0 && oldIndex < m_previousText.size()
                                ? QString(m_previousText[oldIndex])
                                : QString();
        if (was == now) {
            paintTabular(painter, font, color, QPointF(x, baseline), now);
        } else {
            // At progress 0.25 the old figure has 0.75 opacity and sits 0.15 of a line up, while
            // the new one has 0.25 opacity and sits 0.45 below.
            if (!was.isEmpty()) {
                paintTabular(painter,
                             font,
                             withOpacity(color, 1.0 - m_rollT),
                             QPointF(x, baseline - travel * m_rollT),
                             was);
            }
            paintTabular(painter,
                         font,
                         withOpacity(color, m_rollT),
                         QPointF(x, baseline + travel * (1.0 - m_rollT)),
                         now);
        }
        x += tabularWidth(font, now);
    }
}

} // namespace tavrolo::content_widgets
