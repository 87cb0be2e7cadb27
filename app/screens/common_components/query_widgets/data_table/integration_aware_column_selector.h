#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <vector>

namespace tavrolo::kit {
class WrapRow;
}

namespace tavrolo::query_widgets {

/// The "Columns" control of the table editor: a metric picker of the domain's columns that the
/// connected sources can fill, over chips of the selected columns. It keeps no list of its own:
/// every change is reported as a whole new list, and setSelectedColumns shows a given one.
class IntegrationAwareColumnSelector final : public QWidget
{
    Q_OBJECT

public:
    using ColumnsChanged = std::function<void(const std::vector<QString> &)>;

    IntegrationAwareColumnSelector(metric_query::DomainType domainType,
                                   std::vector<QString> selectedColumns,
                                   ColumnsChanged onChanged,
                                   std::vector<QString> requiredColumns = {},
                                   QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<metric_query::TavroloQuerableMetric> &availableColumns() const
    {
        return m_available;
    }

    /// Shows another selection; the offered columns stay.
    void setSelectedColumns(std::vector<QString> selectedColumns);
    /// Offers the columns of another domain.
    void setDomainType(metric_query::DomainType domainType);

    /// Picks a column as the picker does: appended when not yet selected.
    void pick(const metric_query::TavroloQuerableMetric &metric);

private:
    void recomputeColumns();
    void rebuildPicker();
    void rebuildChips();

    metric_query::DomainType m_domainType;
    std::vector<QString> m_selected;
    ColumnsChanged m_onChanged;
    std::vector<QString> m_required;
    std::vector<metric_query::TavroloQuerableMetric> m_available;
    QHash<QString, metric_query::TavroloQuerableMetric> m_availableByVariable;
    QWidget *m_picker = nullptr;
    kit::WrapRow *m_chips = nullptr;
};

} // namespace tavrolo::query_widgets
