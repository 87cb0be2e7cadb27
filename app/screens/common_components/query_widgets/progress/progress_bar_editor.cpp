/*
 * Lays out the form that edits a progress bar definition and keeps it in step with two state
 * objects, one for the definition and one for the header rows. An edit in a row goes to m_state,
 * which reports to the header and then to the owner; an edit in the header is handed to m_state
 * and takes the same path from there. rebuild() fills the column from m_state. It runs at
 * construction, after a metric pick and when the dialog brings a different definition.
 */
#include "screens/common_components/query_widgets/progress/progress_bar_editor.h"

#include "screens/common_components/filter_editor/widget_header_editor_state.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "screens/common_components/query_widgets/internal/editor_sections.h"
#include "screens/common_components/query_widgets/internal/table_metric_picker.h"
#include "screens/common_components/query_widgets/progress/progress_bar_editor_state.h"
#include "ui_kit/kit/input/tavrolo_text_field_with_save.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/theme_service.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::query_widgets {

using widget_spec::CalculationType;

namespace {

QColor greyBorder()
{
    QColor grey = kit::ThemeService::current().app.scheme.onSurface;
    grey.setAlphaF(0.25F);
    return grey;
}

} // namespace

ProgressBarEditor::ProgressBarEditor(widget_spec::TavroloWidgetSpecV2 spec,
                                     SpecChanged onChanged,
                                     QWidget *parent)
    : QWidget(parent)
{
    // m_header is still null here and is captured by reference; this works because
    // ProgressBarEditorState reports nothing from its constructor.
    m_state = std::make_unique<ProgressBarEditorState>(
        spec, internal::headerThenOwner(this, m_header, std::move(onChanged)));
    m_header = std::make_unique<filter_editor::WidgetHeaderEditorState>(
        spec, internal::headerIntoState(this, m_state));
    m_column = internal::makeEditorColumn(this, &m_content);
    rebuild();
}

// Defined here because the class header only forward declares both state types, and the unique_ptr
// members need them complete to delete them.
ProgressBarEditor::~ProgressBarEditor() = default;

void ProgressBarEditor::setSpec(widget_spec::TavroloWidgetSpecV2 spec)
{
    // A definition equal to the one held, such as this editor's own edit coming back from the
    // owner, leaves the rows and any half-typed text in place.
    if (internal::adoptDialogSpec(*m_state, *m_header, spec))
        rebuild();
}

void ProgressBarEditor::rebuild()
{
    kit::discardLayoutItems(m_column);
    // The row callbacks keep this raw pointer; it stays valid across rebuilds because m_state is
    // not replaced after construction.
    ProgressBarEditorState *state = m_state.get();
    const widget_spec::ProgressBarPresentation bar = state->presentation();
    const bool missing = state->metricMissing();
    internal::addHeaderEditor(m_column, m_header.get(), m_content);

    m_column->addWidget(internal::sectionTitle(QStringLiteral("Display"), m_content));
    m_column->addWidget(internal::makeDropdown<bool>(
        bar.circular,
        {false, true},
        [](const bool &circular) {
            return circular ? QStringLiteral("Circular") : QStringLiteral("Linear bar");
        },
        [state](const bool &circular) { state->pickStyle(circular); },
        QStringLiteral("Style"),
        QStringLiteral("Style"),
        m_content));

    m_column->addWidget(internal::sectionTitle(QStringLiteral("Target"), m_content));
    metric_picker::MetricDropdownOptions metric;
    metric.selectedMetric = state->selectedMetric();
    metric.onMetricSelected = [this, state](const metric_query::TavroloQuerableMetric &picked) {
        state->pickMetric(picked.variable);
        // Queued because rebuild() discards the picker whose callback is running now. The rebuild
        // brings the red frame up to date, and with the editor as context object the call is
        // dropped if the editor goes first.
        QMetaObject::invokeMethod(this, &ProgressBarEditor::rebuild, Qt::QueuedConnection);
    };
    metric.label = QStringLiteral("Metric");
    metric.showLabel = true;
    metric.width = 0;
    metric.decoration =
        metric_picker::MetricTriggerDecoration{.border = missing ? QColor(Qt::red) : greyBorder(),
                                               .radius = 8.0,
                                               .borderWidth = missing ? 2.0 : 1.0};
    m_column->addWidget(internal::makeTableMetricPicker(std::move(metric), m_content));

    auto *type = internal::makeDropdown<CalculationType>(
        bar.calculationType,
        internal::enumList<CalculationType>(),
        &graph::calculationTypeLabel,
        [state](const CalculationType &picked) { state->pickCalculationType(picked); },
        QStringLiteral("Type"),
        QStringLiteral("Type"),
        m_content,
        kit::DropdownDecoration{.border = greyBorder(), .borderWidth = 1.0, .radius = 8.0});
    m_column->addWidget(type);

    kit::TavroloTextFieldWithSaveOptions target;
    target.initialValue = state->targetText();
    target.label = QStringLiteral("Target");
    target.hint = QStringLiteral("60");
    target.type = kit::TavroloTextFieldType::Number;
    target.onSave = [state](const QString &text) { state->saveTarget(text); };
    m_column->addWidget(new kit::TavroloTextFieldWithSave(std::move(target), m_content));

    internal::addScopeSections(m_column, state, m_content);
    // Takes up the spare height so the rows stay together at the top.
    m_column->addStretch(1);
}

} // namespace tavrolo::query_widgets
