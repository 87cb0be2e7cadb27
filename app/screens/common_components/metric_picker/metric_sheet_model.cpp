/*
 * Keeps the search text and the ranked metrics in step by changing both in one setter. The
 * constructor uses that setter too, so the initial query is already applied.
 */
#include "screens/common_components/metric_picker/metric_sheet_model.h"

#include "screens/common_components/metric_picker/metric_search.h"

namespace tavrolo::metric_picker {

MetricSheetModel::MetricSheetModel(MetricSheetInputs inputs)
    : m_inputs(std::move(inputs))
{
    setSearchText(m_inputs.initialQuery);
}

// A lone blank already hides the recents, although it yields no tokens and the filtered list then
// holds every item.
bool MetricSheetModel::showsRecent() const
{
    return m_searchText.isEmpty() && !m_inputs.recentMetrics.empty();
}

// Metrics are compared by variable alone.
bool MetricSheetModel::isSelected(const TavroloQuerableMetric &metric) const
{
    return m_inputs.selectedMetric && m_inputs.selectedMetric->variable == metric.variable;
}

EmptyStateTexts MetricSheetModel::emptyState() const
{
    return emptyStateTexts(m_inputs.texts, m_searchText);
}

void MetricSheetModel::setSearchText(const QString &text)
{
    m_searchText = text;
    m_filtered = searchMetrics(
        m_inputs.items,
        text,
        [](const TavroloQuerableMetric &m) { return m.variable; },
        [](const TavroloQuerableMetric &m) { return m.description; });
}

} // namespace tavrolo::metric_picker
