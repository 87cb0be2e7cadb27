#pragma once

#include "runtime/service_registry.h"
#include "tavrolo_ui_library/widget_spec/tavrolo_widget_spec_v2.h"

#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace tavrolo::filter_editor {
class WidgetHeaderEditorState;
}

namespace tavrolo::query_widgets {

class ProgressCalendarEditorState;

/// The manual editor of a progress calendar widget: header, filters, metric and target,
/// evaluation and calendar type. The widget's progress calendar controller must be registered.
class EditProgressCalendar final : public QWidget
{
    Q_OBJECT

public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    EditProgressCalendar(widget_spec::TavroloWidgetSpecV2 spec,
                         SpecChanged onChanged,
                         runtime::ServiceRegistry &registry = runtime::ServiceRegistry::instance(),
                         QWidget *parent = nullptr);
    ~EditProgressCalendar() override;

    [[nodiscard]] ProgressCalendarEditorState &state() const { return *m_state; }

    /// A new definition from the dialog.
    void setSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

private:
    void scheduleRebuild();
    void rebuild();

    SpecChanged m_onChanged;
    runtime::ServiceRegistry *m_registry;
    std::unique_ptr<ProgressCalendarEditorState> m_state;
    std::unique_ptr<filter_editor::WidgetHeaderEditorState> m_header;
    QVBoxLayout *m_column;
    bool m_rebuildPending = false;
};

} // namespace tavrolo::query_widgets
