/*
 * Paints a progress bar with its texts above it, taking the geometry from the layout functions and
 * the wording and colour from the kit. Inputs are stored as given, and layout, fraction, texts and
 * theme colours are worked out afresh at each paint. Painting moves the origin to the inset
 * corner, so everything after that uses the layout's own coordinates. The track and its clipped
 * fill come first, then the texts, in one row or stacked as the layout decided.
 */
#include "ui_kit/content_widgets/progress_bar_widget.h"

#include "ui_kit/content_widgets/internal/tabular_text.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit_core/progress_utils.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::content_widgets {

namespace {

// The least space kept between the target text and the percentage in the single row.
constexpr double percentGap = 8.0;
constexpr double trackRadius = 10.0;

// fromRgba keeps the alpha byte, which QColor's constructor from a QRgb would drop.
QColor argbToQColor(widget_spec::ArgbColor color)
{
    return QColor::fromRgba(color.argb);
}

} // namespace

ProgressBarWidget::ProgressBarWidget(ProgressBarInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(inputs)
{
    setObjectName(QStringLiteral("progressBarWidget"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// A repaint is enough: both size hints are independent of the inputs, so the parent layout need
// not be told.
void ProgressBarWidget::setInputs(ProgressBarInputs inputs)
{
    m_inputs = inputs;
    update();
}

// The rectangles are relative to the inset corner, not to the widget; add the inset on both axes
// to get widget coordinates.
ProgressBarLayout ProgressBarWidget::barLayout() const
{
    return layoutProgressBar(width() - 2 * progressBarInset,
                             height() - 2 * progressBarInset,
                             progressFraction(m_inputs.currentValue, m_inputs.targetValue));
}

// The fraction goes in unclamped, so a value of 150 against 100 is judged at 1.5 although the fill
// stops at 1.
QColor ProgressBarWidget::progressColor() const
{
    return argbToQColor(
        kit_core::getProgressColor(m_inputs.limitType,
                                   progressFraction(m_inputs.currentValue, m_inputs.targetValue),
                                   kit::ThemeService::current().brightness()));
}

// Reserves the text height of the single row, while the minimum size reserves that of the stacked
// texts, since 120 px is too narrow for one row.
QSize ProgressBarWidget::sizeHint() const
{
    return {280,
            static_cast<int>(2 * progressBarInset + progressTextHeight(true) + progressBarGap
                             + progressBarHeight)};
}

QSize ProgressBarWidget::minimumSizeHint() const
{
    return {120,
            static_cast<int>(2 * progressBarInset + progressTextHeight(false) + progressBarGap
                             + progressBarHeight)};
}

void ProgressBarWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(progressBarInset, progressBarInset);
    const ProgressBarLayout layout = barLayout();
    const kit::AppColorScheme &scheme = kit::ThemeService::current().app.scheme;
    QPainterPath track;
    track.addRoundedRect(layout.bar, trackRadius, trackRadius);
    painter.fillPath(track, withOpacity(scheme.onSurface, 0.12));
    // A short fill cannot hold the full corner radius and would stick out of the track's round
    // end, hence the clip. It must be restored before the texts are painted, as they lie outside
    // the track and would vanish.
    if (layout.fill > 0) {
        painter.save();
        painter.setClipPath(track);
        QPainterPath fill;
        fill.addRoundedRect(QRectF(layout.bar.topLeft(),
                                   QSizeF(layout.bar.width() * layout.fill, layout.bar.height())),
                            trackRadius,
                            trackRadius);
        painter.fillPath(fill, progressColor());
        // Painted after the fill and inside the same clip, so the marker shows as a gap in the
        // filled bar.
        if (layout.marker)
            painter.fillRect(*layout.marker, scheme.surface);
        painter.restore();
    }
    paintTexts(painter, layout);
}

void ProgressBarWidget::paintTexts(QPainter &painter, const ProgressBarLayout &layout) const
{
    const kit::AppColorScheme &scheme = kit::ThemeService::current().app.scheme;
    const double fraction = progressFraction(m_inputs.currentValue, m_inputs.targetValue);
    const kit_core::ProgressTexts texts =
        m_inputs.metric.isEmpty()
            ? kit_core::ProgressTexts{kit_core::formatProgressValue(m_inputs.currentValue),
                                      kit_core::formatProgressValue(m_inputs.targetValue)}
            : kit_core::formatProgressTexts(m_inputs.metric,
                                            m_inputs.currentValue,
                                            m_inputs.targetValue,
                                            m_inputs.useImperialUnits);
    const QString &current = texts.current;
    const QString &target = texts.target;
    const QString percentage = kit_core::formatPercentage(fraction);
    const double width = layout.bar.width();
    // Steps back from the bar to the top of the text block, undoing the sum made in
    // layoutProgressBar, so both must use the same heights and gap.
    const double top = layout.bar.top() - progressBarGap - progressTextHeight(layout.singleRow);
    // Stacked, the value has a row of 30 and the target line one of 18, together the 48 of
    // progressTextHeight(false). Only the value's font is shrunk to fit; the line below is elided.
    if (!layout.singleRow) {
        const QFont value = fittedFont(sizedFont(24, 700), current, width, 30);
        paintTabular(painter,
                     value,
                     scheme.onSurface,
                     QPointF(0, top + QFontMetricsF(value).ascent()),
                     current);
        paintElided(painter,
                    sizedFont(12, 400),
                    scheme.onSurfaceVariant,
                    QRectF(0, top + 30, width, 18),
                    Qt::AlignLeft,
                    QStringLiteral("of ") + target + QStringLiteral(" \u00B7 ") + percentage);
        return;
    }
    const QFont percentFont = sizedFont(16, 600);
    const double percentWidth = tabularWidth(percentFont, percentage);
    // All three texts of the single row stand on this baseline, 26 px below the top of the 32 px
    // row.
    const double baseline = top + progressTextHeight(true) - 6;
    paintTabular(painter,
                 percentFont,
                 scheme.onSurface,
                 QPointF(width - percentWidth, baseline),
                 percentage);
    // The value and the target shrink together to the room left of the percentage.
    const QString separator = QStringLiteral(" / ");
    QFont valueFont = sizedFont(24, 700);
    QFont targetFont = sizedFont(14, 400);
    const double room = std::max(0.0, width - percentWidth - percentGap);
    const double natural =
        tabularWidth(valueFont, current) + tabularWidth(targetFont, separator + target);
    // One scale for both fonts keeps their proportion. With a width of 240 and a percentage 40
    // wide, the room is 240 - 40 - 8 = 192; texts of 256 then get a scale of 0.75, so 24 becomes
    // 18 and 14 becomes 10.5.
    if (natural > room && natural > 0) {
        const double scale = room / natural;
        valueFont = sizedFont(24 * scale, 700);
        targetFont = sizedFont(14 * scale, 400);
    }
    paintTabular(painter, valueFont, scheme.onSurface, QPointF(0, baseline), current);
    // Starts where the value ends, measured in the font already shrunk; the natural width would
    // leave a hole.
    paintTabular(painter,
                 targetFont,
                 scheme.onSurfaceVariant,
                 QPointF(tabularWidth(valueFont, current), baseline),
                 separator + target);
}

} // namespace tavrolo::content_widgets
