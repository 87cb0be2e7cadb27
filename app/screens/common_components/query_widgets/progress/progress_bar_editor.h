#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace tavrolo::filter_editor {
class WidgetHeaderEditorState;
}

namespace tavrolo::query_widgets {

class ProgressBarEditorState;

/// The progress bar widget's editor in the add and edit dialog: header, style, the metric
/// (framed in red while missing), the calculation type, the target, filters and time range.
class ProgressBarEditor final : public QWidget
{
    Q_OBJECT

public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    ProgressBarEditor(widget_spec::TavroloWidgetSpecV2 spec,
                      SpecChanged onChanged,
                      QWidget *parent = nullptr);
    ~ProgressBarEditor() override;

    [[nodiscard]] ProgressBarEditorState &state() const { return *m_state; }

    /// A new definition from the dialog.
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec);

private:
    void rebuild();

    std::unique_ptr<ProgressBarEditorState> m_state;
    std::unique_ptr<filter_editor::WidgetHeaderEditorState> m_header;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
};

} // namespace tavrolo::query_widgets
