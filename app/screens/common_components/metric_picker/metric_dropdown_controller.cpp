/*
 * Holds what a metric dropdown shows and reacts to search, keys, hovering and choices. Each change
 * of the query or of the provider's data runs through updateFilteredItems, which derives the
 * filtered metrics, the rows and the display order from one another. Three index spaces result:
 * metricIndex points into the filtered list, a row index counts headers too, and the highlight
 * counts metric rows only. Views read the state through the getters after a signal.
 */
#include "screens/common_components/metric_picker/metric_dropdown_controller.h"

#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "screens/common_components/metric_picker/metric_display_name.h"
#include "screens/common_components/metric_picker/recent_metrics_repository.h"

namespace tavrolo::metric_picker {

// The provider is dropped when the options bring their own items, so its changes cannot disturb a
// fixed list. The initialiser tests m_options, because the parameter has been moved from by then;
// m_options must therefore stay declared before m_provider.
MetricDropdownController::MetricDropdownController(
    MetricDropdownOptions options,
    std::shared_ptr<RecentMetricsRepository> recents,
    metric_query_engine::QueryableMetricsProvider *provider,
    MetricPickerTexts texts,
    QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_recents(std::move(recents))
    , m_provider(m_options.items ? nullptr : provider)
    , m_texts(std::move(texts))
{
    updateFilteredItems(QString());
    m_recentKeys = m_recents->getRecentMetrics();
    if (m_provider) {
        connect(m_provider, &metric_query_engine::QueryableMetricsProvider::changed, this, [this] {
            updateFilteredItems(m_searchText);
        });
    }
}

MetricDropdownController::~MetricDropdownController() = default;

QString MetricDropdownController::displayText() const
{
    return m_options.selectedMetric ? metricDisplayText(m_options.selectedMetric->variable)
                                    : m_options.label;
}

std::vector<TavroloQuerableMetric> MetricDropdownController::offeredMetrics() const
{
    if (m_options.items)
        return *m_options.items;
    if (!m_provider)
        return metric_picker::offeredMetrics(nullptr, nullptr);
    return metric_picker::offeredMetrics(&m_provider->availableMetrics(),
                                         &m_provider->allMetrics());
}

// Goes from display position to filtered index through m_order. The position must lie in 0 to
// metricRowCount() - 1, as nothing checks it here, and the reference lasts only until the list is
// next filtered.
const TavroloQuerableMetric &MetricDropdownController::metricAtPosition(int position) const
{
    return m_filtered[static_cast<std::size_t>(m_order[static_cast<std::size_t>(position)])];
}

const TavroloQuerableMetric &MetricDropdownController::metricOfRow(const PickerRow &row) const
{
    return m_filtered[static_cast<std::size_t>(row.metricIndex)];
}

bool MetricDropdownController::isSelected(const TavroloQuerableMetric &metric) const
{
    return m_options.selectedMetric && m_options.selectedMetric->variable == metric.variable;
}

// Keys are resolved against the filtered list, so a recent metric that is no longer offered gets
// no tile.
std::vector<TavroloQuerableMetric> MetricDropdownController::recentTiles() const
{
    if (!m_searchText.trimmed().isEmpty())
        return {};
    return resolveRecentMetrics(m_recentKeys, m_filtered);
}

EmptyStateTexts MetricDropdownController::emptyState() const
{
    return emptyStateTexts(m_texts, m_searchText);
}

void MetricDropdownController::setSearchText(const QString &text)
{
    m_searchText = text;
    updateFilteredItems(text);
}

// The order matters: rows are built from the filtered list and the display order from the rows.
// The highlight is reset because its position belonged to the old rows. Signals come last, so that
// a directly connected slot reads a consistent state.
void MetricDropdownController::updateFilteredItems(const QString &query)
{
    m_lastQuery = query;
    m_filtered = filterMetricsBySubstring(offeredMetrics(), query);
    m_rows = buildPickerRows(m_filtered);
    m_order = displayedMetricOrder(m_rows);
    m_highlight = -1;
    emit rowsChanged();
    emit stateChanged();
    emit scrollToTopRequested();
}

bool MetricDropdownController::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        m_highlight = moveHighlight(m_highlight,
                                    metricRowCount(),
                                    key == Qt::Key_Down ? HighlightMove::Down : HighlightMove::Up);
        emit stateChanged();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter counts as handled even when no row is highlighted; it then chooses nothing.
        if (m_highlight >= 0 && m_highlight < metricRowCount())
            choose(metricAtPosition(m_highlight));
        return true;
    default:
        return false;
    }
}

// The row index includes headers, the highlight does not. With a header at 0, metrics at 1 and 2,
// a header at 3 and a metric at 4, hovering row 4 sets the highlight to 2.
void MetricDropdownController::hoverRow(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= static_cast<int>(m_rows.size()))
        return;
    const PickerRow &row = m_rows[static_cast<std::size_t>(rowIndex)];
    if (row.kind != PickerRowKind::Metric)
        return;
    m_highlight = row.highlightPosition;
    m_hoveredDescription = metricOfRow(row).description;
    emit stateChanged();
}

void MetricDropdownController::recordChoice(const TavroloQuerableMetric &metric)
{
    m_recents->recordMetric(metric.variable);
}

// The argument may refer into m_filtered, which slots and the callback can cause to be rebuilt,
// hence the copy before the first signal. The choice is recorded before the recent keys are read
// again.
void MetricDropdownController::choose(const TavroloQuerableMetric &metric)
{
    const TavroloQuerableMetric chosen = metric; // the rows change below
    emit closeRequested();
    recordChoice(chosen);
    // The trigger shows the choice at once, whether or not the parent builds it again.
    m_options.selectedMetric = chosen;
    if (m_options.onMetricSelected)
        m_options.onMetricSelected(chosen);
    m_recentKeys = m_recents->cachedRecents();
    m_hoveredDescription.clear();
    m_highlight = -1;
    emit stateChanged();
}

// Differs from choose in that it asks for no closing and leaves the highlight and the hovered
// description alone.
void MetricDropdownController::chooseFromSheet(const TavroloQuerableMetric &metric)
{
    const TavroloQuerableMetric chosen = metric;
    recordChoice(chosen);
    m_options.selectedMetric = chosen;
    m_recentKeys = m_recents->cachedRecents();
    if (m_options.onMetricSelected)
        m_options.onMetricSelected(chosen);
    emit stateChanged();
}

// Filtering emits scrollToTopRequested before this returns, so the caller should apply the
// returned offset afterwards. A selected metric in the list decides the offset; otherwise the one
// saved at the last closing is used.
int MetricDropdownController::popoverOpened()
{
    m_searchText = m_lastQuery;
    updateFilteredItems(m_lastQuery);
    if (!m_options.selectedMetric)
        return m_savedScrollOffset;
    return selectedScrollOffset(m_filtered, m_options.selectedMetric->variable)
        .value_or(m_savedScrollOffset);
}

void MetricDropdownController::popoverClosed(int scrollOffset)
{
    m_savedScrollOffset = scrollOffset;
}

// The sheet gets the whole offered list with the search text beside it, and the recent metrics are
// resolved against that whole list, not the filtered one.
MetricSheetInputs MetricDropdownController::sheetInputs() const
{
    const std::vector<TavroloQuerableMetric> all = offeredMetrics();
    return {m_options.label,
            all,
            resolveRecentMetrics(m_recentKeys, all),
            m_options.selectedMetric,
            m_searchText,
            m_texts};
}

} // namespace tavrolo::metric_picker
