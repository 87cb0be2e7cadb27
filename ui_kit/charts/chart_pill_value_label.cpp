/*
 * Draws a short text centred on a rounded background whose colours are picked from the theme's
 * brightness at each paint. The padding exists only in the size hint: the text is centred in the
 * whole widget, so a widget given a smaller size loses its padding first.
 */
#include "ui_kit/charts/chart_pill_value_label.h"

#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tavrolo::charts {
namespace {

constexpr int pillFontSize = 13;
constexpr double pillPaddingX = 6.0;
constexpr double pillPaddingY = 3.0;
constexpr double pillRadius = 4.0;
constexpr double pillOpacity = 0.7;

QFont pillFont()
{
    return kit::interFont(pillFontSize, 500);
}

} // namespace

ChartPillValueLabel::ChartPillValueLabel(QString text, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
{
    // Lets the chart show through the translucent fill and around the rounded corners.
    setAttribute(Qt::WA_TranslucentBackground);
}

// Rounds up to whole pixels: a text 30.2 wide with 6 on both sides needs 42.2 and gets 43.
QSize ChartPillValueLabel::sizeHint() const
{
    const QFontMetricsF metrics(pillFont());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text) + 2 * pillPaddingX)),
            static_cast<int>(std::ceil(metrics.height() + 2 * pillPaddingY))};
}

void ChartPillValueLabel::paintEvent(QPaintEvent *)
{
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    QColor background = dark ? QColor(Qt::white) : QColor(Qt::black);
    // Only the background gets this alpha; the text is drawn opaque over it.
    background.setAlphaF(static_cast<float>(pillOpacity));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()), pillRadius, pillRadius);
    painter.setFont(pillFont());
    painter.setPen(dark ? QColor(Qt::black) : QColor(Qt::white));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}

} // namespace tavrolo::charts
