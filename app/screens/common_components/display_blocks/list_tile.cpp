/*
 * A clickable row whose background is painted and whose texts are child labels in a layout. The
 * constructor builds the content and size limits from the options; afterwards the mouse handlers
 * change only the hover and press flags and ask for a repaint. paintEvent() gets its colours from
 * fill(), which passes those flags and the theme to the free function listTileFill(). A tap is a
 * left press followed by a left release inside the row, with no leave in between.
 */
#include "screens/common_components/display_blocks/list_tile.h"

#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tavrolo::display_blocks {
namespace {

// A dense row with compact density: 48 and 64 less 8.
constexpr int oneLineTileHeight = 40;
constexpr int twoLineTileHeight = 56;
constexpr int trailingGap = 16;

} // namespace

ListTileFill listTileFill(const ListTileColors &colors,
                          bool selected,
                          bool hovered,
                          bool pressed,
                          const QColor &canvas,
                          const QColor &themeHover)
{
    // A selected row without a selected colour falls back to the canvas, not to its normal tile
    // colour.
    const std::optional<QColor> &own = selected ? colors.selectedTile : colors.tile;
    QColor overlay(Qt::transparent);
    if (hovered || pressed) {
        overlay = colors.hover.value_or(themeHover);
        // A press doubles the hover colour's alpha, from 0.08 to 0.16 for example, and stops at
        // fully opaque: 0.6 gives 1, not 1.2. It also applies when the row is pressed without
        // being hovered.
        if (pressed)
            overlay.setAlphaF(std::min(1.0F, overlay.alphaF() * 2));
    }
    return {own.value_or(canvas), overlay};
}

TavroloListTile::TavroloListTile(ListTileOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setAttribute(Qt::WA_Hover);
    if (m_options.onTap)
        setCursor(Qt::PointingHandCursor);
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    const QColor titleColor = m_options.selected ? theme.scheme.primary : theme.scheme.onSurface;

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(m_options.contentPadding);
    row->setSpacing(trailingGap);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    // Equal stretches above and below the texts keep them vertically centred when the row is
    // higher than they are.
    texts->addStretch(1);
    texts->addWidget(kit::makeStyledLabel(
        m_options.title, theme.text.titleMedium.withWeight(600).withColor(titleColor), this, true));
    if (m_options.subtitle)
        texts->addWidget(
            kit::makeStyledLabel(*m_options.subtitle,
                                 theme.text.bodyMedium.withColor(theme.scheme.onSurfaceVariant),
                                 this));
    texts->addStretch(1);
    row->addLayout(texts, 1);
    if (m_options.trailing)
        row->addWidget(m_options.trailing, 0, Qt::AlignVCenter);

    setMinimumHeight(m_options.subtitle ? twoLineTileHeight : oneLineTileHeight);
    // The given minimum can raise the row's own minimum but not lower it: 100x30 on a row without
    // a subtitle becomes 100x40.
    if (m_options.minimumSize)
        setMinimumSize(m_options.minimumSize->expandedTo(minimumSize()));
    if (m_options.maximumSize)
        setMaximumSize(*m_options.maximumSize);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ListTileFill TavroloListTile::fill() const
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    return listTileFill(m_options.colors,
                        m_options.selected,
                        m_hovered,
                        m_pressed,
                        theme.scheme.surface,
                        theme.hoverColor);
}

QSize TavroloListTile::sizeHint() const
{
    // The vertical policy is Fixed, which makes the hint the row's height, so it has to include
    // the minimum set in the constructor.
    return QWidget::sizeHint().expandedTo(minimumSize());
}

void TavroloListTile::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void TavroloListTile::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    // Dropping the press here means that a release arriving after the leave does not count as a
    // tap.
    m_pressed = false;
    update();
}

void TavroloListTile::mousePressEvent(QMouseEvent *event)
{
    // Without a tap handler the press goes to the base class, which ignores it so that a parent
    // can receive it.
    if (event->button() != Qt::LeftButton || !m_options.onTap)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void TavroloListTile::mouseReleaseEvent(QMouseEvent *event)
{
    // m_pressed is set only when onTap exists, so passing this check also means that the call
    // below has a target.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    // A release outside the row ends the press without a tap. The flag is cleared before the
    // handler runs, so the handler meets the row in its released state.
    if (rect().contains(event->position().toPoint()))
        m_options.onTap();
}

void TavroloListTile::paintEvent(QPaintEvent *)
{
    const ListTileFill colors = fill();
    const ListTileShape &shape = m_options.shape;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on its path, so moving the path in by half the border's width keeps
    // the whole border inside the widget.
    const double inset = shape.borderWidth / 2;
    QPainterPath outline;
    outline.addRoundedRect(
        QRectF(rect()).adjusted(inset, inset, -inset, -inset), shape.radius, shape.radius);
    painter.fillPath(outline, colors.base);
    // Drawn over the base as a second layer, so a translucent hover colour tints the fill instead
    // of replacing it.
    painter.fillPath(outline, colors.overlay);
    if (shape.borderWidth > 0)
        painter.strokePath(outline, QPen(shape.border, shape.borderWidth));
}

} // namespace tavrolo::display_blocks
