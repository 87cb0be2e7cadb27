#pragma once

#include "screens/common_components/metric_picker/metric_dropdown_controller.h"

namespace tavrolo::metric_picker {

/// The picker sheet's state: its search text and the metrics ranked by the metric search.
class MetricSheetModel final
{
public:
    explicit MetricSheetModel(MetricSheetInputs inputs);

    [[nodiscard]] const MetricSheetInputs &inputs() const { return m_inputs; }

    [[nodiscard]] const QString &searchText() const { return m_searchText; }

    [[nodiscard]] const std::vector<TavroloQuerableMetric> &filteredItems() const
    {
        return m_filtered;
    }

    /// "Recent" shows while the search text has no character at all.
    [[nodiscard]] bool showsRecent() const;
    [[nodiscard]] bool isSelected(const TavroloQuerableMetric &metric) const;
    [[nodiscard]] EmptyStateTexts emptyState() const;

    void setSearchText(const QString &text);

private:
    MetricSheetInputs m_inputs;
    QString m_searchText;
    std::vector<TavroloQuerableMetric> m_filtered;
};

} // namespace tavrolo::metric_picker
