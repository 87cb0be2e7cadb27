/*
 * Draws the column headings and splits mouse presses between the icons' callbacks and
 * QHeaderView's own handling. Painting and hit testing take their rectangles from the same layout
 * function, so an icon reacts where it is drawn. Labels, column kinds, callbacks and sort state
 * are read from the model at each call. A press on an icon sets a flag that lasts until the
 * release, and the base class gets neither event, so the click does not also count as one on the
 * section.
 */
#include "ui_kit/content_widgets/internal/data_table_header.h"

#include "ui_kit/content_widgets/internal/data_table_model.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/theme_service.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavrolo::content_widgets::internal {

namespace {

// Kept on both sides, with another 18 on the right for the sort arrow: a section 120 wide leaves
// 120 - 8 - 26 = 86 for label and icons.
constexpr double headerPaddingX = 8.0;
constexpr kit::Icon chartGlyph{0xE2A5};
constexpr kit::Icon removeGlyph{0xE1B2};
constexpr kit::Icon sortGlyph{0xE070};

QFont headerFont()
{
    return kit::ThemeService::current().app.text.labelSmall.font();
}

} // namespace

DataTableHeader::DataTableHeader(const DataTableModel *model, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_model(model)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setFixedHeight(38);
}

HeaderCellLayout DataTableHeader::layoutIn(const QRect &rect, int section) const
{
    const auto &columns = m_model->columnSpecs();
    // A section outside the columns, such as the -1 Qt gives for a point on no section, yields an
    // empty layout instead of an index out of range.
    if (section < 0 || section >= static_cast<int>(columns.size()))
        return {};
    const DataTableColumn &column = columns[static_cast<std::size_t>(section)];
    const bool isValue = column.kind == DataTableColumnKind::Value;
    const TavroloDataTableInputs &inputs = m_model->inputs();
    const QString label = m_model->headerLabel(section);
    const double labelWidth = QFontMetricsF(headerFont()).horizontalAdvance(label) + 1;
    // The sort arrow keeps its place at the right end.
    const QRectF cell = QRectF(rect).adjusted(headerPaddingX, 0, -headerPaddingX - 18, 0);
    // Icons are requested only for value columns whose callback is set, and removal also needs the
    // key among the removable ones. activateIconAt relies on this, as it calls the callbacks
    // without testing them.
    return headerCellLayout(cell,
                            labelWidth,
                            isValue && inputs.onColumnChart,
                            isValue && inputs.onColumnRemove
                                && inputs.removableColumns.contains(column.key));
}

// sectionViewportPosition takes scrolling into account, so the rectangles can be compared directly
// with mouse positions.
HeaderCellLayout DataTableHeader::sectionLayout(int section) const
{
    return layoutIn(QRect(sectionViewportPosition(section), 0, sectionSize(section), height()),
                    section);
}

void DataTableHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const kit::ThemeTokens &theme = kit::ThemeService::current();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect, theme.app.scheme.surface);
    QColor line = theme.app.scheme.outlineVariant;
    line.setAlphaF(0.5F);
    painter->setPen(QPen(line, 0.8));
    // QRect's bottom() is the last pixel row, not the edge: at height 38 it is 37, and the 0.8
    // wide line at 37.6 covers 37.2 to 38, just inside the section. right() + 1 reaches the true
    // right edge for the same reason.
    painter->drawLine(QPointF(rect.left(), rect.bottom() + 0.6),
                      QPointF(rect.right() + 1, rect.bottom() + 0.6));
    const HeaderCellLayout layout = layoutIn(rect, logicalIndex);
    const QColor text = theme.app.scheme.onSurface;
    painter->setFont(headerFont());
    painter->setPen(text);
    // Growing the box by 4 above and below gives the line more height without moving its middle.
    // The text is shortened to the label's width, measured in the font it is drawn in.
    painter->drawText(
        layout.label.adjusted(0, -4, 0, 4),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(headerFont())
            .elidedText(m_model->headerLabel(logicalIndex), Qt::ElideRight, layout.label.width()));
    if (layout.chartIcon)
        kit::paintIcon(*painter, chartGlyph, *layout.chartIcon, headerIconSize, text);
    if (layout.removeIcon)
        kit::paintIcon(*painter, removeGlyph, *layout.removeIcon, headerIconSize, text);
    // The sort column is optional, and an empty one equals no index, so an unsorted table shows no
    // arrow.
    if (m_model->sortColumn() == logicalIndex && !m_model->inputs().columns.isEmpty()) {
        const QRectF arrow(rect.right() - headerPaddingX - 14, rect.center().y() - 7, 14, 14);
        // Rotation turns about the painter's origin, so the origin is moved to the arrow's middle
        // and the icon drawn around it; otherwise a descending arrow would swing away from its
        // section. The restore below undoes both.
        painter->translate(arrow.center());
        painter->rotate(m_model->sortAscending() ? 0 : 180);
        kit::paintIcon(*painter, sortGlyph, arrow.translated(-arrow.center()), 14, text);
    }
    painter->restore();
}

bool DataTableHeader::activateIconAt(QPoint point)
{
    const int section = logicalIndexAt(point);
    if (section < 0)
        return false;
    const HeaderCellLayout layout = sectionLayout(section);
    const QString key = m_model->columnSpecs()[static_cast<std::size_t>(section)].key;
    const TavroloDataTableInputs &inputs = m_model->inputs();
    if (layout.chartIcon && layout.chartIcon->contains(point)) {
        inputs.onColumnChart(key);
        return true;
    }
    if (layout.removeIcon && layout.removeIcon->contains(point)) {
        inputs.onColumnRemove(key);
        return true;
    }
    return false;
}

void DataTableHeader::mousePressEvent(QMouseEvent *event)
{
    const int section = logicalIndexAt(event->position().toPoint());
    const HeaderCellLayout layout = section >= 0 ? sectionLayout(section) : HeaderCellLayout{};
    const QPointF at = event->position();
    // Assigned on each press, so a press beside the icons also clears what an earlier one left.
    m_pressOnIcon = (layout.chartIcon && layout.chartIcon->contains(at))
                    || (layout.removeIcon && layout.removeIcon->contains(at));
    if (m_pressOnIcon) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void DataTableHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressOnIcon) {
        // Lowered before the callback runs, so the flag is already down whatever the callback sets
        // off. The icon under the release decides what runs: letting go away from the icons runs
        // nothing.
        m_pressOnIcon = false;
        activateIconAt(event->position().toPoint());
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

} // namespace tavrolo::content_widgets::internal
