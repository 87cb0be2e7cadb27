/*
 * Paints metric variable names as coloured chips and arranges several of them in wrapping rows.
 * chipStyle() derives font and colour from the current theme and the variable, and both sizeHint()
 * and paintEvent() go through it, so the measured and the drawn text match. A theme change makes a
 * chip ask for a new layout and a repaint. The list widget only creates the chips and leaves their
 * placement to a WrapRow.
 */
#include "screens/common_components/display_blocks/metric_chip.h"

#include "screens/common_components/display_blocks/tag_chip_style.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::display_blocks {

namespace {

constexpr double horizontalPadding = 6;
constexpr double verticalPadding = 2;
constexpr double chipSpacing = 6;

kit::TextStyle chipStyle(const QString &variable, double sizeMultiplier)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    // The multiplier goes into the label style, so it scales the text but not the paddings, which
    // are fixed.
    return TavroloTagChipStyle::labelStyle(
        tokens, TavroloTagChipStyle::textColorForVariable(tokens, variable), sizeMultiplier);
}

} // namespace

TavroloMetricChip::TavroloMetricChip(QString variable, double sizeMultiplier, QWidget *parent)
    : QWidget(parent)
    , m_variable(std::move(variable))
    , m_sizeMultiplier(sizeMultiplier)
{
    setObjectName(QStringLiteral("metric-chip"));
    setAccessibleName(m_variable);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without a registered service the chip is still built but does not follow theme changes.
    // Passing `this` as context ends the connection when the chip is destroyed.
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] {
            // The new theme may bring another font, so the size hint has to be asked for again,
            // not just the colours repainted.
            updateGeometry();
            update();
        });
}

QSize TavroloMetricChip::sizeHint() const
{
    const QFontMetricsF metrics(chipStyle(m_variable, m_sizeMultiplier).font());
    // Rounded up so the text is not cut by a fraction: an advance of 40.3 gives 52.3 and so 53.
    return {
        static_cast<int>(std::ceil(metrics.horizontalAdvance(m_variable) + 2 * horizontalPadding)),
        static_cast<int>(std::ceil(metrics.height() + 2 * verticalPadding))};
}

void TavroloMetricChip::paintEvent(QPaintEvent *)
{
    const kit::TextStyle style = chipStyle(m_variable, m_sizeMultiplier);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The background is derived from the text's own colour, which ties the two together for a
    // given variable.
    paintChipDecoration(painter, rect(), TavroloTagChipStyle::decorationForColor(style.color));
    painter.setFont(style.font());
    painter.setPen(style.color);
    // Just the sides are inset; the vertical padding comes from centring the text in the height
    // that sizeHint() reserved.
    painter.drawText(QRectF(rect()).adjusted(horizontalPadding, 0, -horizontalPadding, 0),
                     Qt::AlignVCenter | Qt::AlignLeft,
                     m_variable);
}

TavroloMetricChipList::TavroloMetricChipList(const QStringList &variables,
                                             double sizeMultiplier,
                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("metric-chip-list"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new kit::WrapRow(chipSpacing, chipSpacing, this);
    // The chips are parented to the row and appear in the order of the list; a repeated variable
    // gets a chip for each occurrence.
    for (const QString &variable : variables)
        row->addWidget(new TavroloMetricChip(variable, sizeMultiplier, row));
    layout->addWidget(row);
}

} // namespace tavrolo::display_blocks
