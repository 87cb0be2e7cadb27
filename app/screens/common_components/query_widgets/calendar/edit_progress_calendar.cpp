/*
 * Fills the editor's column with controls for the filters, metric, target, evaluation and calendar
 * type of a progress calendar. Values are read from the editor state when the column is filled,
 * and each control's callback passes the user's choice back to that state, which reports a changed
 * definition through the frame. Changes in the controller's configuration or definition schedule a
 * new build, so the controls follow what the calendar really shows.
 */
#include "screens/common_components/query_widgets/calendar/edit_progress_calendar.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "screens/common_components/query_widgets/calendar/calendar_editor_sections.h"
#include "screens/common_components/query_widgets/calendar/progress_calendar_editor_state.h"
#include "screens/common_components/query_widgets/calendar/progress_calendar_with_query_controller.h"
#include "screens/common_components/query_widgets/internal/table_metric_picker.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/input/tavrolo_text_field_with_save.h"

#include <QVBoxLayout>

namespace tavrolo::query_widgets {

using widget_spec::CalendarType;
using widget_spec::LimitType;
using widget_spec::ProgressEvaluationMode;

namespace {

kit::DropdownLook fullWidthLook(const QString &label)
{
    return {.placeholder = label, .label = label};
}

/// The catalogue's entry of the variable; none for an empty variable or one it lacks.
std::optional<metric_query::TavroloQuerableMetric> catalogueEntry(const QString &variable)
{
    // The entry is copied out of the catalogue. A variable the catalogue lacks gives no selection,
    // so the picker starts without a metric instead of failing.
    if (const auto *entry = metric_query::kQueryableMetrics().find(variable))
        return *entry;
    return {};
}

} // namespace

// The spec goes to the base as a copy because the state needs it as well; moving it there would
// leave the state a moved-from definition. onChanged belongs to the base, and the state gets
// stateReport() in its place, so edits pass through the frame.
EditProgressCalendar::EditProgressCalendar(widget_spec::TavroloWidgetSpecV2 spec,
                                           SpecChanged onChanged,
                                           runtime::ServiceRegistry &registry,
                                           QWidget *parent)
    : CalendarEditorFrame(spec, std::move(onChanged), parent)
    , m_state(std::make_unique<ProgressCalendarEditorState>(spec, stateReport(), registry))
{
    ProgressCalendarWithQueryController &controller = m_state->controller();
    // Both are needed: the calendar type shown is read from the controller's configuration, the
    // metric from its definition. The rebuild is scheduled, not run at once, because a change can
    // arise inside the callback of a control that the rebuild would replace.
    connect(&controller.configuration,
            &runtime::RxNotifier::changed,
            this,
            &EditProgressCalendar::scheduleRebuild);
    connect(&controller.spec,
            &runtime::RxNotifier::changed,
            this,
            &EditProgressCalendar::scheduleRebuild);
    // Virtual calls made during the base's constructor would not reach this class, and
    // fillColumn() needs m_state, so the first build waits until here.
    rebuild();
}

// Defined here because the header only declares ProgressCalendarEditorState, and unique_ptr needs
// the complete type to delete it.
EditProgressCalendar::~EditProgressCalendar() = default;

// Edits start from the state's copy of the definition. Without this step the next edit would be
// built on the old one and undo what was changed elsewhere.
void EditProgressCalendar::adoptSpec(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    m_state->setSpec(spec);
}

// The presentation is read once, so the controls of one build agree with each other. The callbacks
// hold the state, not this snapshot, and so apply to the definition current at the time of the
// edit.
void EditProgressCalendar::fillColumn()
{
    ProgressCalendarEditorState *state = m_state.get();
    const widget_spec::ProgressCalendarPresentation presentation = state->presentation();

    column()->addWidget(calendar_editor::filtersSection(
        state->filters(), [state](const auto &filters) { state->setFilters(filters); }));

    // A presentation may have no limit type. "Less than" is then displayed, but nothing is saved
    // until the user makes a choice.
    auto *limit = new kit::TavroloDropdownButton<LimitType>(
        {.value = presentation.limitType.value_or(LimitType::LessThan),
         .onChanged = [state](const LimitType &type) { state->setLimitType(type); },
         .items = limitTypeChoices(),
         .itemLabel = &limitTypeLabel,
         .look = fullWidthLook(QStringLiteral("Type"))});
    limit->setObjectName(QStringLiteral("limitTypeDropdown"));
    // The metric comes from the controller's definition, while the target and the limit come from
    // the state's own one.
    column()->addWidget(calendar_editor::section(
        QStringLiteral("Target"),
        {calendar_editor::controlRow(internal::makeTableMetricPicker(
             {.selectedMetric = catalogueEntry(state->currentMetric()),
              .onMetricSelected = [state](const auto &picked) { state->pickMetric(picked); },
              .label = QStringLiteral("Metric"),
              .showLabel = true,
              .width = 0},
             nullptr)),
         calendar_editor::controlRow(new kit::TavroloTextFieldWithSave(
             {.initialValue = state->targetText(),
              .onSave = [state](const QString &text) { state->setTarget(text); },
              .label = QStringLiteral("Target"),
              .hint = QStringLiteral("Target value"),
              .type = kit::TavroloTextFieldType::Number})),
         calendar_editor::controlRow(limit)}));

    column()->addWidget(calendar_editor::section(
        QStringLiteral("Evaluation"),
        {calendar_editor::controlRow(new kit::TavroloDropdownButton<ProgressEvaluationMode>(
             {.value = presentation.evaluationMode,
              .onChanged =
                  [state](const ProgressEvaluationMode &mode) { state->setEvaluationMode(mode); },
              .items = {ProgressEvaluationMode::Gradient, ProgressEvaluationMode::PassFail},
              .itemLabel = &evaluationModeLabel,
              .look = fullWidthLook(QStringLiteral("Evaluation"))})),
         kit::FormRow::checkbox(
             QStringLiteral("Mark days with no data as failed (red)"),
             [state](bool failed) { state->setTreatEmptyAsFailed(failed); },
             presentation.treatEmptyAsFailed)}));

    // The selected type is the one the controller is using, not the one in the state's
    // presentation.
    column()->addWidget(calendar_editor::section(
        QStringLiteral("Calendar Type"),
        {calendar_editor::controlRow(new kit::TavroloDropdownButton<CalendarType>(
            {.value = state->calendarType(),
             .onChanged =
                 [state](const CalendarType &type) {
                     // The time is taken when the choice is made. An editor opened on 31 March and
                     // used on 1 April therefore moves the calendar to April.
                     state->setCalendarType(type, common::DateTime::now());
                 },
             .items = {CalendarType::Monthly, CalendarType::Yearly},
             .itemLabel = &calendarTypeLabel,
             .look = fullWidthLook(QStringLiteral("Calendar Type"))}))}));
}

} // namespace tavrolo::query_widgets
