#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/service_registry.h"

#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace tavrolo::filter_editor {
class WidgetHeaderEditorState;
}

namespace tavrolo::query_widgets {

class ClockGraphEditorState;

/// The clock graph widget's editor in the add and edit dialog: header, filters, time range,
/// integration ("All" and the active ones, loaded at creation), view mode and display mode.
class ClockGraphEditor final : public QWidget
{
    Q_OBJECT

public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    ClockGraphEditor(const QString &widgetId,
                     widget_spec::TavroloWidgetSpecV2 spec,
                     SpecChanged onChanged,
                     runtime::ServiceRegistry &registry,
                     QWidget *parent = nullptr);
    ~ClockGraphEditor() override;

    [[nodiscard]] ClockGraphEditorState &state() const { return *m_state; }

    /// A new definition from the dialog.
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec);

private:
    void rebuild();

    std::unique_ptr<ClockGraphEditorState> m_state;
    std::unique_ptr<filter_editor::WidgetHeaderEditorState> m_header;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
};

} // namespace tavrolo::query_widgets
