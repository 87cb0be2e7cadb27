/*
 * Paints the grouped-row fill under a tappable row, leaving it to paintGroupedRowFill to skip
 * section groups.
 */
#include "ui_kit/kit/form/grouped_tap_row.h"

#include "ui_kit/kit/form/grouped_fill.h"

#include <QPainter>

namespace tavrolo::kit {

GroupedTapRow::GroupedTapRow(QWidget *parent)
    : TapArea(parent)
{}

void GroupedTapRow::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    paintGroupedRowFill(painter, this);
}

} // namespace tavrolo::kit
