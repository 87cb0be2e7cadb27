/*
 * Turns the caller's rows and column keys into cell contents, header labels and a sort order. The
 * columns are derived from the inputs and the shape and are rebuilt when either changes. A row's
 * id, date text and route sketch are worked out on first request and cached by row position, so
 * whatever replaces or reorders the rows has to clear the cache within the same model reset. The
 * delegate reads cell() directly, and data() answers the standard roles from that same cell().
 */
#include "ui_kit/content_widgets/internal/data_table_model.h"

#include "common/display_words.h"
#include "core/metric_query/row_dates.h"
#include "ui_kit/content_widgets/data_table_sort.h"
#include "ui_kit/kit_core/date_utils.h"
#include "ui_kit/kit_core/format_utils.h"
#include "ui_kit/kit_core/kit_texts.h"

namespace tavrolo::content_widgets::internal {

namespace {

using metric_query::Row;
using metric_query::Value;

// A missing value and a null one both read as a dash. The key test accepts the whole key or its
// last dotted part: "type" and "a.type" match, "subtype" does not.
QString valueCellText(const QString &key, const Row &row)
{
    const Value *value = row.find(key);
    if (!value || value->isNull())
        return QStringLiteral("-");
    // A session's sport or a night's kind is stored as a key; the table shows it in words.
    if (value->isText() && (key == u"type" || key.endsWith(u".type")))
        return common::displayWords(value->toText());
    return kit_core::attemptToFormatVariableData(key, kit_core::variableValueOf(*value));
}

} // namespace

// The date pattern is read from m_inputs, as the parameter has been moved from by then. This works
// because m_inputs is declared before m_datePattern, and members are initialised in that order.
DataTableModel::DataTableModel(TavroloDataTableInputs inputs, QObject *parent)
    : QAbstractTableModel(parent)
    , m_inputs(std::move(inputs))
    , m_datePattern(dateOnlyTablePattern(m_inputs.dateFormat))
{
    // From here on the rows pointer is not null; rowCount, row and the sorting dereference it
    // without a test.
    if (!m_inputs.rows)
        m_inputs.rows = std::make_shared<metric_query::Rows>();
    m_columns = dataTableColumns(m_inputs.columns, m_shape);
}

void DataTableModel::setInputs(TavroloDataTableInputs inputs)
{
    beginResetModel();
    m_inputs = std::move(inputs);
    if (!m_inputs.rows)
        m_inputs.rows = std::make_shared<metric_query::Rows>();
    m_datePattern = dateOnlyTablePattern(m_inputs.dateFormat);
    // The selection mode follows the inputs, while the rest of the shape stays as setShape left
    // it.
    m_shape.selectionMode = m_inputs.selectionMode;
    m_columns = dataTableColumns(m_inputs.columns, m_shape);
    m_sortColumn.reset();
    m_sortAscending = true;
    m_menuRowId.reset();
    // The cached ids and dates belong to the old rows: a row's every cell and its tick come
    // from the one row at its place.
    clearCaches();
    endResetModel();
}

// A reset makes views drop their selection and current cell, so an unchanged shape returns before
// it.
void DataTableModel::setShape(DataTableShape shape)
{
    if (shape.mobile == m_shape.mobile && shape.selectionMode == m_shape.selectionMode)
        return;
    beginResetModel();
    m_shape = shape;
    m_shape.selectionMode = m_inputs.selectionMode;
    // The row cache is kept here: it depends on the rows and the date pattern, not on which
    // columns are shown.
    m_columns = dataTableColumns(m_inputs.columns, m_shape);
    endResetModel();
}

int DataTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for the children of a cell; a flat table has none.
    return parent.isValid() ? 0 : static_cast<int>(m_inputs.rows->size());
}

int DataTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

// The index is not checked, so callers must pass one from 0 to rowCount() - 1.
const Row &DataTableModel::row(int index) const
{
    return (*m_inputs.rows)[static_cast<std::size_t>(index)];
}

// The reference points into m_cache and holds until the cache is cleared, so it should not be
// stored.
const DataTableModel::RowCache &DataTableModel::cached(int index) const
{
    // Fills an emptied cache with blank entries. When the size already matches, this changes
    // nothing and earlier references stay valid.
    m_cache.resize(m_inputs.rows->size());
    RowCache &entry = m_cache[static_cast<std::size_t>(index)];
    if (entry.filled)
        return entry;
    const Row &source = row(index);
    const QString idKey = metric_query::getIdKey(source);
    // A missing or null id leaves the entry's id unset. Such a row gets no indicator and no tick,
    // and its tags show a dash.
    if (const Value *id = source.find(idKey); id && !id->isNull())
        entry.id = id->isText() ? id->toText() : metric_query::textForm(*id);
    const auto date = rowDate(source);
    entry.dateText = date ? kit_core::formatDate(*date, m_datePattern) : QStringLiteral("-");
    // Covers the id and date alone; the sketch has its own optional and is made when a route cell
    // asks for it.
    entry.filled = true;
    return entry;
}

std::optional<QString> DataTableModel::rowId(int index) const
{
    return cached(index).id;
}

// The indicator and sketch in the result are pointers into the inputs and the cache. Use the cell
// at once and fetch it again after a sort or new inputs.
DataTableCell DataTableModel::cell(const QModelIndex &index) const
{
    const DataTableColumn &column = m_columns[static_cast<std::size_t>(index.column())];
    const RowCache &entry = cached(index.row());
    DataTableCell cell{.kind = column.kind, .hasRowId = entry.id.has_value()};
    switch (column.kind) {
    case DataTableColumnKind::Date:
        cell.text = entry.dateText;
        if (entry.id) {
            const auto found = m_inputs.rowIndicators.constFind(*entry.id);
            if (found != m_inputs.rowIndicators.constEnd())
                cell.indicator = &found.value();
        }
        break;
    case DataTableColumnKind::Value:
        cell.text = valueCellText(column.key, row(index.row()));
        break;
    case DataTableColumnKind::Route: {
        // The same entry as above, reached through the mutable cache because cached() returns it
        // as const. That call has already sized the cache, so the index is valid.
        auto &mutableEntry = m_cache[static_cast<std::size_t>(index.row())];
        if (!mutableEntry.sketch)
            mutableEntry.sketch = crumbTrailSketch(crumbTrailOf(row(index.row())), routeSketchSize);
        cell.sketch = &*mutableEntry.sketch;
        if (cell.sketch->isEmpty())
            cell.text = QStringLiteral("-");
        break;
    }
    case DataTableColumnKind::Tags:
        if (entry.id)
            cell.tags = kit::tagCellContent(m_inputs.tags, *entry.id);
        else
            cell.tags.text = QStringLiteral("-");
        break;
    case DataTableColumnKind::Selection:
        // The id is tested first, as reading an empty optional is undefined.
        cell.ticked = entry.id && m_inputs.selectedRowIds.contains(*entry.id);
        break;
    case DataTableColumnKind::Menu:
        break;
    }
    return cell;
}

QVariant DataTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        const DataTableCell content = cell(index);
        return content.kind == DataTableColumnKind::Tags ? content.tags.text : content.text;
    }
    // Columns other than the selection answer with an invalid value, since Qt's views take a valid
    // check state as a request for a checkbox.
    if (role == Qt::CheckStateRole) {
        const DataTableCell content = cell(index);
        if (content.kind == DataTableColumnKind::Selection)
            return content.ticked ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    // The two sources do not compete: cell() sets an indicator for date columns alone.
    if (role == Qt::ToolTipRole) {
        const DataTableCell content = cell(index);
        if (content.kind == DataTableColumnKind::Tags && !content.tags.tooltip.isEmpty())
            return content.tags.tooltip;
        if (content.indicator)
            return content.indicator->label;
    }
    return {};
}

// The section is not checked here; headerData and the header's layout test the range before
// calling.
QString DataTableModel::headerLabel(int section) const
{
    const DataTableColumn &column = m_columns[static_cast<std::size_t>(section)];
    switch (column.kind) {
    case DataTableColumnKind::Date:
        return kit_core::kitText(u"Date", u"Päivämäärä");
    case DataTableColumnKind::Route:
        return kit_core::kitText(u"Route Preview", u"Reitin esikatselu");
    case DataTableColumnKind::Value:
        return kit_core::shownVariableFieldName(column.key);
    case DataTableColumnKind::Tags:
        return kit_core::kitText(u"Tags", u"Tunnisteet");
    case DataTableColumnKind::Selection:
    case DataTableColumnKind::Menu:
        break;
    }
    return {};
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return headerLabel(section);
    // The label is a readable name, so the tooltip gives the column's raw key.
    if (role == Qt::ToolTipRole
        && m_columns[static_cast<std::size_t>(section)].kind == DataTableColumnKind::Value)
        return m_columns[static_cast<std::size_t>(section)].key;
    return {};
}

// Sorts the list behind the shared pointer in place, so whoever else holds that pointer sees the
// new order too. A bad section or an unsortable column returns false before the reset starts and
// changes nothing.
bool DataTableModel::sortByColumn(int section, bool ascending)
{
    if (section < 0 || section >= columnCount())
        return false;
    const DataTableColumn &column = m_columns[static_cast<std::size_t>(section)];
    if (!column.sortable)
        return false;
    beginResetModel();
    metric_query::Rows &rows = *m_inputs.rows;
    if (column.kind == DataTableColumnKind::Date)
        sortRowsByDate(rows, ascending, common::DateTime::now());
    else if (column.kind == DataTableColumnKind::Tags)
        sortRowsByTagCount(rows, ascending);
    else
        sortRowsByCellValue(rows, column.key, ascending);
    m_sortColumn = section;
    m_sortAscending = ascending;
    // Entries belong to positions, not rows: if kept, the row now at 0 would show the id and date
    // of the one that was there before.
    clearCaches();
    endResetModel();
    return true;
}

void DataTableModel::setMenuRowId(std::optional<QString> rowId)
{
    if (m_menuRowId == rowId)
        return;
    m_menuRowId = std::move(rowId);
    // The menu's row is known by id and not by position, so the whole table is reported as
    // changed, which covers both the old row and the new. With no rows there would be no valid
    // last index.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DataTableModel::clearCaches()
{
    m_cache.clear();
}

} // namespace tavrolo::content_widgets::internal
