#pragma once

#include "core/metric_query/metric_value.h"
#include "ui_kit/kit/blocks/data_table_markers.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

class QAbstractScrollArea;
class QWidget;

namespace tavrolo::content_widgets {

using RowMenuBuilder = std::function<QCoro::Task<std::vector<kit::TavroloMenuItem>>(
    QWidget *context, metric_query::Row row)>;
using RowCallback = std::function<void(const metric_query::Row &row)>;
using ColumnCallback = std::function<void(const QString &columnKey)>;

/// What a data table shows and whom it tells.
struct TavroloDataTableInputs
{
    QString dateFormat = QStringLiteral("dd.MM.yyyy");
    /// The rows in display order; a sort reorders this very list, shared with the caller.
    std::shared_ptr<metric_query::Rows> rows = std::make_shared<metric_query::Rows>();
    /// Visible column keys in order; "tags" switches the tags column on.
    QStringList columns{};
    std::vector<kit::TavroloDataTableTag> tags{};
    /// A row's menu; an empty list opens none.
    RowMenuBuilder rowMenuBuilder{};
    RowCallback onRowTap{};
    /// A double click on a row, after its first click has done what a tap does.
    RowCallback onRowDoubleTap{};
    ColumnCallback onColumnChart{};  ///< none: no chart icons in the headers
    ColumnCallback onColumnRemove{}; ///< none: no remove icons
    QSet<QString> removableColumns{};
    bool selectionMode = false;
    QSet<QString> selectedRowIds{};
    std::function<void(const QString &rowId)> onToggleRowSelection{};
    QHash<QString, QColor> rowTintColors{};
    QHash<QString, kit::TavroloDataTableRowIndicator> rowIndicators{};
    RowCallback onRowLongPress{}; ///< replaces the row menu on long press when given
    /// The enclosing vertical scroll view that receives the table's overscroll.
    QPointer<QAbstractScrollArea> parentScroll{};
};

} // namespace tavrolo::content_widgets
