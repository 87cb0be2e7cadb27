/*
 * Keeps the header editor, the kind's own state and the outside listener on the same definition. A
 * header edit goes to the state and the listener; a state edit goes through stateReport to the
 * header and the listener, then asks for a rebuild. A definition set from outside updates header
 * and state without being reported back.
 */
#include "screens/common_components/query_widgets/calendar/calendar_editor_frame.h"

#include "screens/common_components/filter_editor/widget_header_editor_state.h"
#include "screens/common_components/query_widgets/calendar/calendar_editor_sections.h"
#include "ui_kit/kit/layout_items.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::query_widgets {

CalendarEditorFrame::CalendarEditorFrame(const widget_spec::TavroloWidgetSpecV2 &spec,
                                         SpecChanged onChanged,
                                         QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
    , m_column(calendar_editor::scrollingColumn(this))
    , m_rebuild(this, [this] { rebuild(); })
{
    // The guarded pointer becomes null once the widget is destroyed, so a late callback does
    // nothing. No rebuild follows a header edit, as it would discard the field being typed in.
    const QPointer<CalendarEditorFrame> self(this);
    m_header = std::make_unique<filter_editor::WidgetHeaderEditorState>(
        spec, [self](const widget_spec::TavroloWidgetSpecV2 &next) {
            if (!self)
                return;
            // The header's change is the base of the editor's next save.
            self->adoptSpec(next);
            if (self->m_onChanged)
                self->m_onChanged(next);
        });
}

// Defined here because the unique pointer needs the complete header state type, which the class's
// header only forward-declares.
CalendarEditorFrame::~CalendarEditorFrame() = default;

void CalendarEditorFrame::setSpec(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    adoptSpec(spec);
    m_header->setSpec(spec);
    scheduleRebuild();
}

CalendarEditorFrame::SpecChanged CalendarEditorFrame::stateReport()
{
    const QPointer<CalendarEditorFrame> self(this);
    return [self](const widget_spec::TavroloWidgetSpecV2 &next) {
        if (!self)
            return;
        self->m_header->setSpec(next);
        if (self->m_onChanged)
            self->m_onChanged(next);
        self->scheduleRebuild();
    };
}

void CalendarEditorFrame::rebuild()
{
    kit::discardLayoutItems(m_column);
    calendar_editor::addHeaderRows(m_column, m_header.get());
    fillColumn();
    // The stretch takes the spare height, so that the rows stay at the top.
    m_column->addStretch(1);
}

} // namespace tavrolo::query_widgets
