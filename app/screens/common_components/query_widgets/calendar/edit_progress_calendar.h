#pragma once

#include "runtime/service_registry.h"
#include "screens/common_components/query_widgets/calendar/calendar_editor_frame.h"

#include <memory>

namespace tavrolo::query_widgets {

class ProgressCalendarEditorState;

/// The manual editor of a progress calendar widget: header, filters, metric and target,
/// evaluation and calendar type. The widget's progress calendar controller must be registered.
class EditProgressCalendar final : public CalendarEditorFrame
{
    Q_OBJECT

public:
    EditProgressCalendar(widget_spec::TavroloWidgetSpecV2 spec,
                         SpecChanged onChanged,
                         runtime::ServiceRegistry &registry,
                         QWidget *parent = nullptr);
    ~EditProgressCalendar() override;

    [[nodiscard]] ProgressCalendarEditorState &state() const { return *m_state; }

protected:
    void adoptSpec(const widget_spec::TavroloWidgetSpecV2 &spec) override;
    void fillColumn() override;

private:
    std::unique_ptr<ProgressCalendarEditorState> m_state;
};

} // namespace tavrolo::query_widgets
