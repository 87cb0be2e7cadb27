#pragma once

#include "runtime/service_registry.h"
#include "screens/common_components/query_widgets/calendar/calendar_editor_frame.h"

#include <memory>

namespace tavrolo::query_widgets {

class BasicCalendarEditorState;

/// The manual editor of a basic calendar widget: header, filters, session display options, the
/// displayed metrics, the view mode and the first weekday. Redrawn when the controller's
/// settings change.
class BasicCalendarEditor final : public CalendarEditorFrame
{
    Q_OBJECT

public:
    BasicCalendarEditor(widget_spec::TavroloWidgetSpecV2 spec,
                        SpecChanged onChanged,
                        runtime::ServiceRegistry &registry,
                        QWidget *parent = nullptr);
    ~BasicCalendarEditor() override;

    [[nodiscard]] BasicCalendarEditorState &state() const { return *m_state; }

protected:
    void adoptSpec(const widget_spec::TavroloWidgetSpecV2 &spec) override;
    void fillColumn() override;

private:
    [[nodiscard]] QWidget *metricCard(const widget_spec::TavroloVariable &metric);

    std::unique_ptr<BasicCalendarEditorState> m_state;
};

} // namespace tavrolo::query_widgets
