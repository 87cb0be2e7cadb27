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

class TextQueryEditorState;

/// The single-value widget's editor in the add and edit dialog: header, filters, the metric
/// with its calculation and time aggregation, and the time range. Each change hands a new
/// definition to onChanged at once.
class TextQueryEditor final : public QWidget
{
    Q_OBJECT

public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    TextQueryEditor(widget_spec::TavroloWidgetSpecV2 spec,
                    SpecChanged onChanged,
                    runtime::ServiceRegistry &registry,
                    QWidget *parent = nullptr);
    ~TextQueryEditor() override;

    [[nodiscard]] TextQueryEditorState &state() const { return *m_state; }

    /// A new definition from the dialog.
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec);

private:
    void rebuild();

    runtime::ServiceRegistry &m_registry;
    std::unique_ptr<TextQueryEditorState> m_state;
    std::unique_ptr<filter_editor::WidgetHeaderEditorState> m_header;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
};

} // namespace tavrolo::query_widgets
