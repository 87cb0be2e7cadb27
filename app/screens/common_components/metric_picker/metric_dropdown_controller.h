#pragma once

#include "screens/common_components/metric_picker/metric_picker_rows.h"
#include "screens/common_components/metric_picker/metric_picker_texts.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::metric_query_engine {
class QueryableMetricsProvider;
}

namespace tavrolo::metric_picker {

class RecentMetricsRepository;

/// Replaces the trigger's default border.
struct MetricTriggerDecoration
{
    QColor border;
    QColor fill = Qt::transparent;
    double radius = 6.0;
    double borderWidth = 1.0;
};

/// What the parent of a metric dropdown gives it.
struct MetricDropdownOptions
{
    std::optional<TavroloQuerableMetric> selectedMetric{};
    std::function<void(const TavroloQuerableMetric &)> onMetricSelected{};
    QString label = QStringLiteral("Metric");
    bool showLabel = false;
    std::optional<int> width{}; ///< 260 when absent; 0 fills the column
    /// Offered instead of the provider's list.
    std::optional<std::vector<TavroloQuerableMetric>> items{};
    std::optional<MetricTriggerDecoration> decoration{};
    /// Replaces the whole trigger: given the dropdown and its open action.
    std::function<QWidget *(QWidget *, std::function<void()>)> triggerBuilder{};
};

/// What the dropdown hands to the picker sheet.
struct MetricSheetInputs
{
    QString title;
    std::vector<TavroloQuerableMetric> items;
    std::vector<TavroloQuerableMetric> recentMetrics;
    std::optional<TavroloQuerableMetric> selectedMetric;
    QString initialQuery;
    MetricPickerTexts texts;
};

/// The state of a metric dropdown and its popover: the search, the grouped rows, the keyboard
/// highlight, the recent metrics and the scroll position kept between openings.
class MetricDropdownController final : public QObject
{
    Q_OBJECT

public:
    MetricDropdownController(MetricDropdownOptions options,
                             std::shared_ptr<RecentMetricsRepository> recents,
                             metric_query_engine::QueryableMetricsProvider *provider,
                             MetricPickerTexts texts,
                             QObject *parent = nullptr);
    ~MetricDropdownController() override;

    [[nodiscard]] const MetricDropdownOptions &options() const { return m_options; }

    [[nodiscard]] const MetricPickerTexts &texts() const { return m_texts; }

    /// The text the trigger shows: the chosen metric's display name, else the label.
    [[nodiscard]] QString displayText() const;

    [[nodiscard]] std::vector<TavroloQuerableMetric> offeredMetrics() const;

    [[nodiscard]] const std::vector<TavroloQuerableMetric> &filteredMetrics() const
    {
        return m_filtered;
    }

    [[nodiscard]] const std::vector<PickerRow> &rows() const { return m_rows; }

    [[nodiscard]] int metricRowCount() const { return static_cast<int>(m_order.size()); }

    /// The filtered metric at a position among the displayed metric rows.
    [[nodiscard]] const TavroloQuerableMetric &metricAtPosition(int position) const;
    [[nodiscard]] const TavroloQuerableMetric &metricOfRow(const PickerRow &row) const;
    [[nodiscard]] bool isSelected(const TavroloQuerableMetric &metric) const;

    [[nodiscard]] const QString &searchText() const { return m_searchText; }

    [[nodiscard]] int highlight() const { return m_highlight; }

    [[nodiscard]] const QString &hoveredDescription() const { return m_hoveredDescription; }

    /// The recent tiles: shown only while the trimmed search text is empty.
    [[nodiscard]] std::vector<TavroloQuerableMetric> recentTiles() const;
    [[nodiscard]] EmptyStateTexts emptyState() const;

    /// Each change of the search field filters the list again.
    void setSearchText(const QString &text);
    /// Arrow down, arrow up and Enter; false for every other key.
    bool handleKey(int key);
    /// The mouse entered a list row.
    void hoverRow(int rowIndex);
    void choose(const TavroloQuerableMetric &metric);
    /// A metric chosen in the picker sheet (the sheet has closed itself).
    void chooseFromSheet(const TavroloQuerableMetric &metric);

    /// The popover opened: filters with the last query; returns where the list scrolls.
    int popoverOpened();
    void popoverClosed(int scrollOffset);

    [[nodiscard]] MetricSheetInputs sheetInputs() const;

signals:
    void stateChanged();
    /// The filtered list (and so the rows) changed; stateChanged follows.
    void rowsChanged();
    void closeRequested();
    void scrollToTopRequested();

private:
    void updateFilteredItems(const QString &query);
    void recordChoice(const TavroloQuerableMetric &metric);

    MetricDropdownOptions m_options;
    std::shared_ptr<RecentMetricsRepository> m_recents;
    QPointer<metric_query_engine::QueryableMetricsProvider> m_provider;
    MetricPickerTexts m_texts;
    QString m_searchText;
    QString m_lastQuery;
    std::vector<TavroloQuerableMetric> m_filtered;
    std::vector<PickerRow> m_rows;
    std::vector<int> m_order;
    int m_highlight = -1;
    QString m_hoveredDescription;
    QStringList m_recentKeys;
    int m_savedScrollOffset = 0;
};

} // namespace tavrolo::metric_picker
