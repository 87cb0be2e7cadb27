/*
 * Builds the form for a single-value widget over two state objects, one for the header and one for
 * the query. Controls call the query state, which passes each new definition on through its
 * callback, while a header change is first adopted by the query state and then handed to the
 * owner. rebuild() makes the sections from the current state at construction, after an adopted
 * dialog definition and after a metric pick.
 */
#include "screens/common_components/query_widgets/query/text_query_editor.h"

#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "screens/common_components/filter_editor/widget_header_editor_state.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "screens/common_components/query_widgets/internal/editor_sections.h"
#include "screens/common_components/query_widgets/internal/table_metric_picker.h"
#include "screens/common_components/query_widgets/query/text_query_editor_state.h"
#include "ui_kit/kit/layout_items.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::query_widgets {

using widget_spec::CalculationTimeType;
using widget_spec::CalculationType;

TextQueryEditor::TextQueryEditor(widget_spec::TavroloWidgetSpecV2 spec,
                                 SpecChanged onChanged,
                                 runtime::ServiceRegistry &registry,
                                 QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
{
    // Turns null when the editor is destroyed, so the header's callback can return before it
    // touches m_state.
    const QPointer<TextQueryEditor> self(this);
    // Both states start from the same spec, so it must not be moved into the first one. m_header
    // is still empty when it is passed here; the next statement fills it.
    m_state = std::make_unique<TextQueryEditorState>(
        spec, internal::headerThenOwner(this, m_header, onChanged));
    m_header = std::make_unique<filter_editor::WidgetHeaderEditorState>(
        spec, [self, onChanged](const widget_spec::TavroloWidgetSpecV2 &next) {
            if (!self)
                return;
            // The header's change is the base of the next edit.
            self->m_state->setSpec(next);
            if (onChanged)
                onChanged(next);
        });
    // The column and m_content have to exist before rebuild() fills them.
    m_column = internal::makeEditorColumn(this, &m_content);
    rebuild();
}

// Defined here because the header only forward-declares the two state classes, and unique_ptr
// needs the complete types to delete them.
TextQueryEditor::~TextQueryEditor() = default;

void TextQueryEditor::setSpec(widget_spec::TavroloWidgetSpecV2 spec)
{
    // When the helper returns false the existing controls stay in place.
    if (internal::adoptDialogSpec(*m_state, *m_header, spec))
        rebuild();
}

void TextQueryEditor::rebuild()
{
    // The sections below are appended, so without this a second run would show them twice.
    kit::discardLayoutItems(m_column);
    // m_state is set once in the constructor, so the callbacks can hold this pointer across
    // rebuilds.
    TextQueryEditorState *state = m_state.get();
    internal::addHeaderEditor(m_column, m_header.get(), m_content);

    internal::addFiltersSection(
        m_column,
        state->filters(),
        [state](std::vector<widget_spec::TavroloFilter> filters) {
            state->setFilters(std::move(filters));
        },
        m_content);

    m_column->addWidget(internal::sectionTitle(QStringLiteral("Query"), m_content));
    metric_picker::MetricDropdownOptions metric;
    // Any failure of the lookup leaves the picker without a selection.
    try {
        const auto provider = m_registry.tryFind<metric_query_engine::QueryableMetricsProvider>();
        metric.selectedMetric = selectedProviderMetric(state->currentMetric(), provider.get());
    } catch (...) {
        metric.selectedMetric = std::nullopt;
    }
    metric.onMetricSelected = [this, state](const metric_query::TavroloQuerableMetric &picked) {
        // The state takes the metric first, so the queued rebuild reads the new one. A direct
        // rebuild would discard the picker while its own callback is still running.
        state->pickMetric(picked.variable);
        // The picker shows the new metric once the sections are made again, after this call.
        QMetaObject::invokeMethod(this, &TextQueryEditor::rebuild, Qt::QueuedConnection);
    };
    metric.label = QStringLiteral("Metric");
    metric.showLabel = true;
    metric.width = 0;
    m_column->addWidget(internal::makeTableMetricPicker(std::move(metric), m_content));

    // A snapshot for the starting selections; the callbacks write through the state and not to
    // this copy.
    const widget_spec::StatCardPresentation card = state->presentation();
    m_column->addWidget(internal::makeDropdown<CalculationType>(
        card.calculationType,
        internal::enumList<CalculationType>(),
        &graph::calculationTypeLabel,
        [state](const CalculationType &type) { state->pickCalculationType(type); },
        QStringLiteral("Calculation Type"),
        QStringLiteral("Calculate"),
        m_content));
    m_column->addWidget(internal::makeDropdown<CalculationTimeType>(
        card.timeType,
        internal::enumList<CalculationTimeType>(),
        &internal::calculationTimeTypeLabel,
        [state](const CalculationTimeType &type) { state->pickTimeType(type); },
        QStringLiteral("Time Aggregation Type"),
        QStringLiteral("Select time calculation type"),
        m_content));

    internal::addTimeRangeSection(
        m_column,
        state->timeRange(),
        [state](widget_spec::TavroloTimeRange range) { state->setTimeRange(std::move(range)); },
        m_content);
    // Takes up the spare height so that the sections stay together at the top.
    m_column->addStretch(1);
}

} // namespace tavrolo::query_widgets
