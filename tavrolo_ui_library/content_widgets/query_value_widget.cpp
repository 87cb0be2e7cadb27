/*
 * Shows one query value in large figures, with an optional count line below, and rolls the figures
 * when the shown text changes. New inputs are compared by their formatted text; a difference
 * stores the old text and restarts the animation, whose progress drives repaints. Each paint fits
 * the font to the widget, centres value and count as one block, and then blends the old and new
 * text figure by figure until the progress reaches 1.
 */
#include "tavrolo_ui_library/content_widgets/query_value_widget.h"

#include "tavrolo_ui_library/content_widgets/internal/tabular_text.h"
#include "tavrolo_ui_library/content_widgets/internal/unit_animation.h"
#include "tavrolo_ui_library/content_widgets/progress_layout.h"
#include "tavrolo_ui_library/kit/painting.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

namespace tavrolo::content_widgets {

namespace {

constexpr double valueInset = 16.0;
constexpr double countGap = 4.0;
constexpr double displaySize = 57.0;

} // namespace

QueryValueWidget::QueryValueWidget(QueryValueInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_roll(makeUnitAnimation(this, kit::MotionKind::ValueRoll, [this](double t) {
        m_rollT = t;
        update();
    }))
{
    setObjectName(QStringLiteral("queryValueWidget"));
}

void QueryValueWidget::setInputs(QueryValueInputs inputs)
{
    // The old text has to be formatted before the inputs are replaced, as it is derived from them.
    const QString before = valueText();
    m_inputs = std::move(inputs);
    // Texts are compared rather than values, so a change lost in rounding only repaints.
    if (valueText() != before && m_roll->duration() > 0) {
        m_previousText = before;
        m_rollT = 0.0;
        // Starting an animation that is already running does nothing, so it is stopped first to
        // begin again from zero.
        m_roll->stop();
        m_roll->start();
    }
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

void QueryValueWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = QRectF(rect()).adjusted(valueInset, valueInset, -valueInset, -valueInset);
    painter.setClipRect(inner);
    const QString text = valueText();
    const QFont font = fittedFont(
        sizedFont(displaySize, 700), text, inner.width(), queryValueMaxTextHeight(height()));
    const QFontMetricsF metrics(font);
    const auto count = countText();
    const QFont countFont = kit::ThemeService::current().app.text.bodySmall.font();
    // The gap is part of the count's height, so without a count the value alone is centred. In a
    // widget 140 high the inner height is 108; a value of 60 and a count of 4 + 16 put the top at
    // 16 + (108 - 60 - 20) / 2 = 30.
    const double countHeight = count ? countGap + QFontMetricsF(countFont).height() : 0.0;
    const double top = inner.top() + (inner.height() - metrics.height() - countHeight) / 2;
    paintValue(painter, QRectF(inner.left(), top, inner.width(), metrics.height()), font);
    if (count) {
        paintElided(painter,
                    countFont,
                    kit::ThemeService::current().app.scheme.onSurfaceVariant,
                    QRectF(inner.left(),
                           top + metrics.height() + countGap,
                           inner.width(),
                           countHeight - countGap),
                    Qt::AlignHCenter,
                    *count);
    }
}

void QueryValueWidget::paintValue(QPainter &painter, const QRectF &box, const QFont &font) const
{
    const QColor color = kit::ThemeService::current().app.scheme.onSurface;
    const QFontMetricsF metrics(font);
    const QString text = valueText();
    const double left = box.center().x() - tabularWidth(font, text) / 2;
    const double baseline = box.top() + metrics.ascent();
    if (m_rollT >= 1.0 || m_previousText.isEmpty()) {
        paintTabular(painter, font, color, QPointF(left, baseline), text);
        return;
    }
    // Figures are matched from the right, where the units of a number sit; a changed figure
    // slides up and out while its successor slides in from below.
    const qsizetype shift = m_previousText.size() - text.size();
    // With a line height of 50 the travel is 30. A quarter into the roll the old figure is 7.5
    // above the baseline at 75% opacity, and the new one 22.5 below it at 25%.
    const double travel = metrics.height() * 0.6;
    double x = left;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString now(text[i]);
        // From "98" to "101" the shift is -1: the first 1 has no predecessor and just slides in, 0
        // replaces 9, and the last 1 replaces 8.
        const qsizetype oldIndex = i + shift;
        const QString was = oldIndex >= 0 && oldIndex < m_previousText.size()
                                ? QString(m_previousText[oldIndex])
                                : QString();
        if (was == now) {
            paintTabular(painter, font, color, QPointF(x, baseline), now);
        } else {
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
        // The new figure's width moves the position on, so the new text stands where it will rest
        // from the first frame.
        x += tabularWidth(font, now);
    }
}

} // namespace tavrolo::content_widgets
