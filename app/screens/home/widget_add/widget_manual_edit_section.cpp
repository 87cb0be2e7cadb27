/*
 * Shows the editor that fits one widget's view and passes each edited definition on to a callback.
 * Definitions travel both ways: setSpec() brings in the host's, while the callbacks made here
 * carry the editor's out. m_spec holds the last one seen in either direction, so it must be
 * updated before anyone else hears of a change. rebuild() replaces the whole editor and with it
 * any unsaved typing, which is why both setters first check that something relevant changed.
 * commitPendingFieldEdits() keeps no state and works on any widget tree.
 */
#include "screens/home/widget_add/widget_manual_edit_section.h"

#include "common_components/widget_controllers/list_widget_domain_type.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_editor/graph_widget_editor.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_editor.h"
#include "screens/common_components/query_widgets/calendar/edit_progress_calendar.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_editor.h"
#include "screens/common_components/query_widgets/data_table/data_table_widget_editor.h"
#include "screens/common_components/query_widgets/progress/progress_bar_editor.h"
#include "screens/common_components/query_widgets/query/text_query_editor.h"
#include "screens/home/dashboard_widget/performance_widget_editor.h"
#include "screens/training/map/multi_session_map_edit_view.h"
#include "ui_kit/kit/input/tavrolo_text_field_with_save.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <vector>

namespace tavrolo::home_widget_add {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

namespace {

constexpr int textFieldMaxWidth = 500;
constexpr int textFieldSpacing = 16;

} // namespace

void commitPendingFieldEdits(QWidget *root)
{
    // A save can rebuild an editor; the fields met first are saved only while they live.
    std::vector<QPointer<kit::TavroloTextFieldWithSave>> fields;
    // The search is recursive, so fields at any depth below root are found, but root itself is not
    // tested.
    for (auto *field : root->findChildren<kit::TavroloTextFieldWithSave *>())
        fields.emplace_back(field);
    for (const auto &field : fields) {
        // A QPointer turns null once its field is destroyed. A field merely handed to
        // deleteLater() is still alive and is saved too if it holds an edit.
        if (field && field->hasChanges())
            field->save();
    }
}

// The registry is held by reference and must outlive this widget. rebuild() comes last because
// makeEditor() reads the definition, the options and the registry, and the result goes into
// m_layout.
WidgetManualEditSection::WidgetManualEditSection(TavroloWidgetSpecV2 spec,
                                                 SpecChanged onChanged,
                                                 Options options,
                                                 runtime::ServiceRegistry &registry,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_spec(std::move(spec))
    , m_onChanged(std::move(onChanged))
    , m_options(options)
    , m_registry(registry)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("widgetManualEditSection"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

WidgetManualEditSection::~WidgetManualEditSection() = default;

// Takes the host's definition. If the user saves a note and the host hands the same definition
// back, the two compare equal and the field in use survives; a different title or view, say,
// replaces the editor.
void WidgetManualEditSection::setSpec(const TavroloWidgetSpecV2 &spec)
{
    // The editor's own reports are remembered before they reach the host, so an equal
    // definition is their echo.
    if (spec == m_spec)
        return;
    // Stored first, as makeEditor() chooses the editor from m_spec.
    m_spec = spec;
    rebuild();
}

void WidgetManualEditSection::setSplitGraphMetrics(bool split)
{
    if (split == m_options.splitGraphMetricsForNarrowLayout)
        return;
    // Kept for every view, so an editor built later for a chart starts with the current value.
    m_options.splitGraphMetricsForNarrowLayout = split;
    // Only the chart editor is given this option; rebuilding another one would discard its state
    // for nothing.
    if (m_spec.view() == WidgetView::Chart)
        rebuild();
}

void WidgetManualEditSection::rebuild()
{
    // Null on the first call. Later the old editor may be the very one whose callback led here, so
    // it is deleted from the event loop and not under its own running code; hiding it takes it off
    // the screen meanwhile.
    if (m_editor) {
        m_editor->hide();
        m_editor->deleteLater();
    }
    m_editor = makeEditor();
    m_layout->addWidget(m_editor);
}

QWidget *WidgetManualEditSection::makeEditor()
{
    // Every editor reports to the host through this callback; remembering the definition it
    // sent tells the host's echo from a change made elsewhere.
    const QPointer<WidgetManualEditSection> self(this);
    // The editor keeps its own copy of this callback, so the section is held weakly and a late
    // report after its destruction is dropped.
    const SpecChanged changed = [self](const TavroloWidgetSpecV2 &spec) {
        if (!self)
            return;
        // This must precede the call below: a host that answers at once with setSpec() would
        // otherwise see a difference and rebuild the editor in the middle of its own report.
        self->m_spec = spec;
        if (self->m_onChanged)
            self->m_onChanged(spec);
    };
    const QString &id = m_spec.id();
    switch (m_spec.view()) {
    case WidgetView::Chart:
        return new graph::GraphWidgetEditor(
            m_spec,
            changed,
            {.section = m_options.graphSection.value_or(graph::GraphEditorSection::All),
             .splitGraphMetricsForNarrowLayout = m_options.splitGraphMetricsForNarrowLayout,
             .scrollable = m_options.graphEditorScrollable},
            m_registry,
            this);
    case WidgetView::StatCard:
        return new query_widgets::TextQueryEditor(m_spec, changed, m_registry, this);
    case WidgetView::ProgressBar:
        return new query_widgets::ProgressBarEditor(m_spec, changed, this);
    case WidgetView::ProgressCalendar:
        return new query_widgets::EditProgressCalendar(m_spec, changed, m_registry, this);
    case WidgetView::Table:
        return new query_widgets::DataTableWidgetEditor(
            m_spec,
            widget_controllers::listWidgetDomainTypeFromSpec(m_spec),
            changed,
            m_registry,
            this);
    case WidgetView::BasicCalendar:
        return new query_widgets::BasicCalendarEditor(m_spec, changed, m_registry, this);
    case WidgetView::ClockGraph:
        return new query_widgets::ClockGraphEditor(id, m_spec, changed, m_registry, this);
    case WidgetView::SessionMap:
        return new training_map::MultiSessionMapEditView(m_spec, changed, m_registry, this);
    case WidgetView::Note:
        return makeTextEditor(false);
    case WidgetView::Markdown:
        return makeTextEditor(true);
    case WidgetView::PerformanceManagement:
        return new home::PerformanceWidgetEditor(m_spec, changed, this);
    // Views without a hand editor, such as RecentTraining, RecentSleep and Readiness, end here and
    // show a plain message.
    default:
        return makeCannotEdit();
    }
}

QWidget *WidgetManualEditSection::makeTextEditor(bool markdown)
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("widgetTextEditor"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, textFieldSpacing, 0, textFieldSpacing);
    const std::optional<widget_spec::WidgetContent> &content = m_spec.content();
    // Missing or empty text is shown as "-". This is only the field's starting value; m_spec keeps
    // its empty content until a save.
    const QString start = content && !content->text.isEmpty() ? content->text : QStringLiteral("-");
    const QPointer<WidgetManualEditSection> self(this);
    // Markdown gets ten lines and keeps Enter for line breaks; a note starts with two lines and is
    // submitted by Enter.
    auto *field = new kit::TavroloTextFieldWithSave(
        {.initialValue = start,
         .onSave =
             [self](const QString &text) {
                 if (!self)
                     return;
                 // Starts from m_spec as it is at the time of saving, so changes that arrived
                 // since the field was built are kept. The host gets this separate object, which
                 // stays intact even if it replaces m_spec during the call.
                 const TavroloWidgetSpecV2 next =
                     self->m_spec.copyWith({.content = widget_spec::WidgetContent{text}});
                 self->m_spec = next;
                 if (self->m_onChanged)
                     self->m_onChanged(next);
             },
         .label = markdown ? QStringLiteral("Markdown content") : QStringLiteral("Note"),
         .minLines = markdown ? 10 : 2,
         .submitOnEnter = !markdown},
        box);
    field->setMaximumWidth(textFieldMaxWidth);
    column->addWidget(field);
    return box;
}

QWidget *WidgetManualEditSection::makeCannotEdit()
{
    auto *label = new QLabel(QString::fromLatin1(cannotEditText), this);
    label->setObjectName(QStringLiteral("widgetCannotEdit"));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumHeight(80);
    return label;
}

} // namespace tavrolo::home_widget_add
