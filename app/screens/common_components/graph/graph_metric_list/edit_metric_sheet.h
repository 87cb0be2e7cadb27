#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "ui_kit/kit/deferred_run.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::graph {

class CollapsibleSection;

/// What the narrow series row hands its edit-metric sheet.
struct EditMetricSheetInputs
{
    TavroloVariable series{};
    /// The catalogue part of the row's metrics; the custom metrics are added by the sheet.
    std::vector<TavroloQuerableMetric> availableMetrics{};
    std::vector<CalculationType> calculationTypes{};
    widget_spec::CoordinatesType coordinatesType = widget_spec::CoordinatesType::Box;
    bool isChild = false;
    std::optional<widget_spec::TavroloTimeRange> widgetTimeRange{};
};

struct EditMetricSheetCallbacks
{
    std::function<void(const TavroloVariable &)> onChanged{};
    /// "Remove metric": the sheet is closed first.
    std::function<void()> onRemove{};
    std::function<void()> onClearTimeRange{};
};

/// The content of the narrow window's "Edit metric" sheet: every setting of one series in
/// groups and collapsible sections. There is no save step: each change is a new series that
/// the sheet shows and reports at once.
class EditMetricSheet final : public QWidget
{
    Q_OBJECT

public:
    enum class Section { Trends, ExtraVisualizations, MetricSpecific, Advanced };

    EditMetricSheet(EditMetricSheetInputs inputs,
                    EditMetricSheetCallbacks callbacks,
                    runtime::ServiceRegistry &registry,
                    QWidget *parent = nullptr);
    ~EditMetricSheet() override;

    [[nodiscard]] const TavroloVariable &series() const { return m_inputs.series; }

    /// Shows the series and reports it.
    void updateVariable(const TavroloVariable &series);

    /// The metrics the tile offers: the available ones, then the custom metrics.
    [[nodiscard]] std::vector<TavroloQuerableMetric> offeredMetrics() const;
    void chooseMetric(const TavroloQuerableMetric &metric);

    void toggleSection(Section section);
    [[nodiscard]] bool isSectionOpen(Section section) const;
    void showMoreStyles();
    /// "Use metric specific time" and the clear button of the own range.
    void useOwnTimeRange();
    void clearOwnTimeRange();
    void useGlobalFilters();
    void removeMetric();

    /// The labels of the groups, fields, sections and rows shown, in order, for tests.
    [[nodiscard]] QStringList shownLabels() const { return m_labels; }

private:
    void scheduleRebuild() { m_rebuild.request(); }

    void rebuild();
    void edit(const std::function<void(TavroloVariable &)> &change);
    [[nodiscard]] QWidget *field(const QString &label, QWidget *control, QWidget *trailing = {});
    [[nodiscard]] QWidget *makeMetricTile();
    [[nodiscard]] QWidget *makeCalculateField();
    [[nodiscard]] QWidget *makeStyleField();
    [[nodiscard]] QWidget *makeColorField();
    void addPrimarySettings();
    void addSection(Section section, const QString &title, std::vector<QWidget *> rows);
    [[nodiscard]] std::vector<QWidget *> makeAdvancedRows();
    [[nodiscard]] std::vector<QWidget *> makeTrendRows();
    [[nodiscard]] std::vector<QWidget *> makeMetricSpecificRows();
    [[nodiscard]] bool &flagOf(Section section);

    EditMetricSheetInputs m_inputs;
    EditMetricSheetCallbacks m_callbacks;
    runtime::ServiceRegistry &m_registry;
    QVBoxLayout *m_column;
    bool m_trendsOpen = false;
    bool m_extraOpen = false;
    bool m_metricSpecificOpen = false;
    bool m_advancedOpen = false;
    bool m_moreStyles = false;
    kit::DeferredRun m_rebuild{this, [this] { rebuild(); }};
    std::map<Section, QPointer<CollapsibleSection>> m_sections;
    /// Kept across rebuilds: the limit editor's open entry and pending edit stay.
    QPointer<CollapsibleSection> m_extraSection;
    QPointer<QWidget> m_limitsHolder;
    void syncLimitEditor();
    QStringList m_labels;
};

} // namespace tavrolo::graph
