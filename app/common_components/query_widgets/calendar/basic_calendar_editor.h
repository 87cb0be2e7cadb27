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

class BasicCalendarEditorState;

/// The manual editor of a basic calendar widget: header, filters, session display options, the
/// displayed metrics, the view mode and the first weekday. Redrawn when the controller's
/// settings change.
class BasicCalendarEditor final : public QWidget
{
    Q_OBJECT

public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    BasicCalendarEditor(widget_spec::TavroloWidgetSpecV2 spec,
                        SpecChanged onChanged,
                        runtime::ServiceRegistry &registry = runtime::ServiceRegistry::instance(),
                        QWidget *parent = nullptr);
    ~BasicCalendarEditor() override;

    [[nodiscard]] BasicCalendarEditorState &state() const { return *m_state; }

    /// A new definition from the dialog.
    void setSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

private:
    void scheduleRebuild();
    void rebuild();
    [[nodiscard]] QWidget *metricCard(const widget_spec::TavroloVariable &metric);

    SpecChanged m_onChanged;
    std::unique_ptr<BasicCalendarEditorState> m_state;
    std::unique_ptr<filter_editor::WidgetHeaderEditorState> m_header;
    QVBoxLayout *m_column;
    bool m_rebuildPending = false;
};

} // namespace tavrolo::query_widgets
