/*
 * Builds the column of controls for a basic calendar's settings and passes each edit to the editor
 * state. The values shown come from the controller's configuration, except the filters, which the
 * state reads from the widget's definition. A control does not change what is drawn by itself: the
 * edit leaves through the state, and a redraw is scheduled once the controller's configuration
 * reports a change. Metric cards refer to their metric by key, so an edit finds it again after the
 * configuration has been replaced.
 */
#include "screens/common_components/query_widgets/calendar/basic_calendar_editor.h"

#include "screens/common_components/metric_picker/metric_display_name.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_editor_state.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/common_components/query_widgets/calendar/calendar_editor_sections.h"
#include "screens/common_components/query_widgets/internal/table_metric_picker.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/input/tavrolo_text_field_with_save.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::query_widgets {

using widget_spec::BasicCalendarViewMode;

// The state is made after the base class, whose stateReport() it receives as its way to report
// edits. The definition is copied for both, as each keeps its own.
BasicCalendarEditor::BasicCalendarEditor(widget_spec::TavroloWidgetSpecV2 spec,
                                         SpecChanged onChanged,
                                         runtime::ServiceRegistry &registry,
                                         QWidget *parent)
    : CalendarEditorFrame(spec, std::move(onChanged), parent)
    , m_state(std::make_unique<BasicCalendarEditorState>(spec, stateReport(), registry))
{
    // Listening to the controller also catches changes that did not start in this editor, since
    // the controller may be shared with others through the registry.
    connect(&m_state->controller().configuration,
            &runtime::RxNotifier::changed,
            this,
            &BasicCalendarEditor::scheduleRebuild);
    // The first drawing waits until here because fillColumn reads m_state, and because a call made
    // in the base class's constructor could not reach this class's override.
    rebuild();
}

// Defined here because the header merely declares BasicCalendarEditorState, and the unique_ptr
// needs the complete type to delete it.
BasicCalendarEditor::~BasicCalendarEditor() = default;

void BasicCalendarEditor::adoptSpec(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    // Sets the base of the next edit. Without it, the next edit would be built on the old
    // definition and undo a change made elsewhere, such as in the header.
    m_state->setSpec(spec);
}

void BasicCalendarEditor::fillColumn()
{
    // The handlers capture this plain pointer; m_state owns the object until the editor's own
    // members are destroyed.
    BasicCalendarEditorState *state = m_state.get();
    // Read during this drawing and not captured by the handlers, because an edit can replace the
    // settings it refers to.
    const calendars::BasicCalendarConfiguration &configuration = state->configuration();

    column()->addWidget(calendar_editor::filtersSection(
        state->filters(), [state](const auto &filters) { state->setFilters(filters); }));

    column()->addWidget(calendar_editor::section(
        QStringLiteral("Session Display Options"),
        {kit::FormRow::checkbox(
             QStringLiteral("Show completed training sessions"),
             [state](bool shown) { state->setShowCompletedSessions(shown); },
             configuration.showCompletedSessions),
         kit::FormRow::checkbox(
             QStringLiteral("Show planned training sessions"),
             [state](bool shown) { state->setShowPlannedSessions(shown); },
             configuration.showPlannedSessions)}));

    // The picker comes first and the cards follow in the order of the selected metrics; with none
    // selected the section holds the picker alone.
    std::vector<QWidget *> metricRows{calendar_editor::controlRow(internal::makeTableMetricPicker(
        {.onMetricSelected = [state](const auto &picked) { state->addMetric(picked); },
         .label = QStringLiteral("Metric"),
         .showLabel = true,
         .width = 0},
        nullptr))};
    for (const widget_spec::TavroloVariable &metric : configuration.selectedMetrics)
        metricRows.push_back(metricCard(metric));
    column()->addWidget(
        calendar_editor::section(QStringLiteral("Displayed Metrics"), std::move(metricRows)));

    auto *viewMode = new kit::TavroloDropdownButton<BasicCalendarViewMode>(
        {.value = configuration.viewMode,
         .onChanged = [state](const BasicCalendarViewMode &mode) { state->setViewMode(mode); },
         .items = viewModeChoices(),
         .itemLabel = &viewModeLabel,
         .look = {.placeholder = QStringLiteral("Select view mode"), .width = 120}});
    // The name lets findChild pick this dropdown out of the editor's children.
    viewMode->setObjectName(QStringLiteral("viewModeDropdown"));
    column()->addWidget(calendar_editor::section(QStringLiteral("Display Type"),
                                                 {calendar_editor::controlRow(viewMode)}));

    column()->addWidget(
        calendar_editor::section(QStringLiteral("Calendar Layout Options"),
                                 {kit::FormRow::checkbox(
                                     QStringLiteral("Start week on Monday"),
                                     [state](bool monday) { state->setStartOnMonday(monday); },
                                     configuration.startOnMonday)}));
}

QWidget *BasicCalendarEditor::metricCard(const widget_spec::TavroloVariable &metric)
{
    BasicCalendarEditorState *state = m_state.get();
    // The handlers keep their own copy of the key, since the metric passed in lives in the
    // configuration and may be gone by the time a button is pressed.
    const QString key = metric.key;
    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 8, 16, 8);
    auto *line = new QHBoxLayout;
    // Which metric the card is for, by name: the display name below may be anything.
    auto *variable = new QLabel(metric_picker::metricDisplayText(metric.metric));
    // QLabel would otherwise guess the format and could read a name with angle brackets as markup.
    variable->setTextFormat(Qt::PlainText);
    const auto &theme = kit::ThemeService::current().app;
    variable->setFont(theme.text.labelSmall.font());
    QPalette palette = variable->palette();
    palette.setColor(QPalette::WindowText, theme.scheme.onSurfaceVariant);
    variable->setPalette(palette);
    // The stretch gives the label the spare width and keeps the buttons at the right edge.
    line->addWidget(variable, 1);
    // The reset button appears just for a name that differs from the default: if the default is
    // "Distance", a metric renamed "Km" gets the button and loses it at the first redraw after a
    // reset.
    if (metric.name != defaultCalendarMetricName(metric.metric)) {
        line->addWidget(
            new kit::TavroloIconButton(kit::icons::close,
                                       kit::IconButtonFrame::Borderless,
                                       {.onPressed = [state, key] { state->resetMetricName(key); },
                                        .tooltip = QStringLiteral("Reset to default name")}));
    }
    line->addWidget(
        new kit::TavroloIconButton(kit::icons::trash,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed = [state, key] { state->removeMetric(key); },
                                    .tooltip = QStringLiteral("Remove metric")}));
    column->addLayout(line);
    column->addWidget(new kit::TavroloTextFieldWithSave(
        {.initialValue = metric.name,
         .onSave = [state, key](const QString &name) { state->renameMetric(key, name); },
         .label = QStringLiteral("Display Name"),
         .hint = QStringLiteral("Custom display name")}));
    return card;
}

} // namespace tavrolo::query_widgets
