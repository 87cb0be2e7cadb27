/*
 * Paints a cell in layers: the row's background, the grid lines, then content chosen by the
 * column's kind. The model supplies the row's state and a DataTableCell for each paint, the theme
 * service supplies fonts and colours, and the entrance callback gives a number that fades and
 * shifts the content but not the layers under it. Plain texts are measured and drawn through the
 * delegate's CellTextLayouts, while chips and counts use font metrics and the painter directly.
 * The painter is saved before its first change and restored on both ways out, so no clip, pen or
 * opacity leaks into the next cell.
 */
#include "ui_kit/content_widgets/internal/data_table_delegate.h"

#include "ui_kit/content_widgets/internal/cell_grid_lines.h"
#include "ui_kit/content_widgets/internal/cell_text_layouts.h"
#include "ui_kit/content_widgets/internal/data_table_model.h"
#include "ui_kit/kit/blocks/block_rules.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>

namespace tavrolo::content_widgets::internal {

namespace {

// Kept free on both sides of the content: a cell 100 wide leaves 84.
constexpr double cellPaddingX = 8.0;
constexpr kit::Icon rowMenuGlyph{0xE0B7};

/// The text in the label style, shrunk to fit the width when it is wider.
void paintFittedText(QPainter &painter,
                     CellTextLayouts &layouts,
                     const QRectF &box,
                     const QString &text,
                     const QColor &color)
{
    // Measured from the layout it is drawn from: a text new to the table is shaped once.
    QFont font = kit::ThemeService::current().app.text.labelMedium.font();
    // The layouts are looked up by the painter's font, so it has to be set before the width is
    // asked for, and again after shrinking.
    painter.setFont(font);
    const double width = layouts.width(painter, text);
    // A column narrower than its padding gives a negative box width, which even an empty text of
    // width 0 exceeds; the second test keeps the division below from dividing by zero.
    if (width > box.width() && width > 0) {
        // Scales the size by the ratio of the widths and cuts off the fraction: 12 px text 120
        // wide in a box of 84 gives 8.4, so 8 px. The floor of 1 is there because Qt refuses pixel
        // sizes of 0 or less.
        font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * box.width() / width)));
        painter.setFont(font);
    }
    painter.setPen(color);
    layouts.draw(painter, box, text);
}

void paintTagChip(QPainter &painter, const QRectF &box, const kit::TagCellContent &tags)
{
    const kit::TagChipLook look = kit::tagChipLook(tags.color, 1.0, false);
    QFont font = kit::ThemeService::current().app.text.labelMedium.font();
    // Set before measuring, as the chip's width and height are both derived from this font.
    font.setPixelSize(qRound(look.fontSize));
    const double textWidth = QFontMetricsF(font).horizontalAdvance(tags.text);
    const double height = QFontMetricsF(font).height() + look.padding.top() + look.padding.bottom();
    // As wide as the text with its padding but no wider than the box, and centred on the box's
    // middle line.
    const QRectF chip(box.left(),
                      box.center().y() - height / 2,
                      std::min(textWidth + look.padding.left() + look.padding.right(), box.width()),
                      height);
    kit::paintTagChipFrame(painter, chip, look.color);
    painter.setFont(font);
    painter.setPen(kit::ThemeService::current().app.scheme.onSurface);
    painter.drawText(chip.marginsRemoved(look.padding), Qt::AlignCenter, tags.text);
}

// The pill is sized from its text, 8 more on each side and 2 above and below: a text 10 wide gets
// a pill 26 wide.
void paintTagCount(QPainter &painter, const QRectF &box, const QString &text)
{
    QFont font = kit::ThemeService::current().app.text.labelMedium.font();
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const QRectF pill(box.left(),
                      box.center().y() - (metrics.height() + 4) / 2,
                      metrics.horizontalAdvance(text) + 16,
                      metrics.height() + 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x42, 0x42, 0x42));
    // Qt limits the radii to half the sides, so a pill less than 24 high gets fully round ends.
    painter.drawRoundedRect(pill, 12, 12);
    painter.setFont(font);
    // The pill was filled with no pen set, and drawText draws nothing without one.
    painter.setPen(Qt::white);
    painter.drawText(pill, Qt::AlignCenter, text);
}

void paintTags(QPainter &painter,
               CellTextLayouts &layouts,
               const QRectF &box,
               const DataTableCell &cell,
               const QColor &text)
{
    switch (cell.tags.kind) {
    // The text comes from cell.tags, since the model leaves cell.text empty in this column.
    case kit::TagCellContent::Kind::None:
        paintFittedText(painter, layouts, box, cell.tags.text, text);
        return;
    case kit::TagCellContent::Kind::Chip:
        paintTagChip(painter, box, cell.tags);
        return;
    case kit::TagCellContent::Kind::Count:
        paintTagCount(painter, box, cell.tags.text);
        return;
    }
}

// The box is taken by value so that its left edge can move past the indicator: 14 for the icon and
// 4 of gap. A box starting at 8 has its icon from 8 to 22 and its text from 26.
void paintDate(QPainter &painter,
               CellTextLayouts &layouts,
               QRectF box,
               const DataTableCell &cell,
               const QColor &text)
{
    if (cell.indicator) {
        const QColor color = kit::rowIndicatorColor(
            cell.indicator->color, cell.indicator->suggested, kit::ThemeService::current());
        kit::paintIcon(painter,
                       cell.indicator->icon,
                       QRectF(box.left(), box.center().y() - 7, 14, 14),
                       14,
                       color);
        box.setLeft(box.left() + 18);
    }
    paintFittedText(painter, layouts, box, cell.text, text);
}

// The two flags tell whether another row follows below and another column to the right. In row 9
// of 10, 9 + 1 < 10 is false, which marks the last row.
void paintGridLines(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const kit::AppColorScheme &scheme = kit::ThemeService::current().app.scheme;
    QColor line = scheme.outlineVariant;
    line.setAlphaF(0.5F);
    paintCellGridLines(painter,
                       option.rect,
                       line,
                       index.row() + 1 < index.model()->rowCount(),
                       index.column() + 1 < index.model()->columnCount());
}

} // namespace

// The model is kept as a plain pointer and read on each paint, so it must outlive the painting. An
// empty entranceOf is allowed and counts as a finished entrance.
DataTableDelegate::DataTableDelegate(const DataTableModel *model,
                                     std::function<double(int row)> entranceOf,
                                     QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_entranceOf(std::move(entranceOf))
    , m_texts(std::make_unique<CellTextLayouts>())
{}

// Defined here because the header merely declares CellTextLayouts, and unique_ptr needs the
// complete type to delete it.
DataTableDelegate::~DataTableDelegate() = default;

void DataTableDelegate::paint(QPainter *painter,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const kit::ThemeTokens &theme = kit::ThemeService::current();
    const int row = index.row();
    // The selection and tints are passed as pointers into the model's inputs, which avoids copying
    // them for each cell. Rows count from 0, so the second row is the first odd one. No colour
    // leaves the cell unfilled.
    const auto background =
        dataTableRowBackground({.rowId = m_model->rowId(row),
                                .menuRowId = m_model->menuRowId(),
                                .selectedRowIds = &m_model->inputs().selectedRowIds,
                                .rowTintColors = &m_model->inputs().rowTintColors,
                                .primary = theme.app.scheme.primary,
                                .oddRow = row % 2 == 1,
                                .dark = theme.brightness() == kit::Brightness::Dark});
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (background)
        painter->fillRect(option.rect, *background);
    paintGridLines(*painter, option, index);
    // Asked after the background and grid are drawn, so these stand still at full strength while
    // the content arrives.
    const double entrance = m_entranceOf ? m_entranceOf(row) : 1.0;
    if (entrance <= 0) {
        painter->restore();
        return;
    }
    painter->setOpacity(entrance);
    // Content still on its way sits lower than its place; without the clip it would run into the
    // row below.
    painter->setClipRect(option.rect);
    // At an entrance of 0.25 the content is 0.75 * 20 = 15 px too low and a quarter opaque; at 1
    // it is in place.
    const QRectF box = QRectF(option.rect)
                           .adjusted(cellPaddingX, 0, -cellPaddingX, 0)
                           .translated(0, (1 - entrance) * 20);
    const DataTableCell cell = m_model->cell(index);
    const QColor text = theme.app.scheme.onSurface;
    switch (cell.kind) {
    case DataTableColumnKind::Date:
        paintDate(*painter, *m_texts, box, cell, text);
        break;
    case DataTableColumnKind::Value:
        paintFittedText(*painter, *m_texts, box, cell.text, text);
        break;
    case DataTableColumnKind::Route:
        // An empty sketch falls through to the text, which the model has set to a dash.
        if (cell.sketch && !cell.sketch->isEmpty()) {
            paintCrumbTrailSketch(
                *painter,
                *cell.sketch,
                QPointF(box.left(), box.center().y() - routeSketchSize.height() / 2),
                theme.app.scheme.primary);
        } else {
            paintFittedText(*painter, *m_texts, box, cell.text, text);
        }
        break;
    case DataTableColumnKind::Tags:
        paintTags(*painter, *m_texts, box, cell, text);
        break;
    case DataTableColumnKind::Menu:
        kit::paintIcon(*painter,
                       rowMenuGlyph,
                       QRectF(box.right() - 24, box.center().y() - 12, 24, 24),
                       16,
                       theme.app.iconColor);
        break;
    // setOpacity replaces the earlier value instead of multiplying it, so the entrance is included
    // again: at 0.6 the dimmed box gets 0.3.
    case DataTableColumnKind::Selection:
        // A row without an id cannot be picked: its box shows dimmed.
        if (!cell.hasRowId)
            painter->setOpacity(entrance * 0.5);
        // Centred on option.rect, which does not move, so the entrance's shift is added here by
        // hand.
        kit::paintTickBox(*painter,
                          QRectF(option.rect).center() + QPointF(0, (1 - entrance) * 20),
                          cell.ticked,
                          theme.app.scheme);
        break;
    }
    painter->restore();
}

} // namespace tavrolo::content_widgets::internal
