#pragma once

#include "runtime/service_registry.h"
#include "screens/training/map/session_map_edit_state.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace tavrolo::filter_editor {
class WidgetHeaderEditorState;
}

namespace tavrolo::training_map {

/// The session-map card's editor in the add and edit dialog: header, "Filters", "Time Range"
/// and "Color routes by"; every change is written into the definition at once.
class MultiSessionMapEditView final : public QWidget
{
    Q_OBJECT

public:
    using SpecChanged = MultiSessionMapEditController::SpecChanged;

    MultiSessionMapEditView(widget_spec::TavroloWidgetSpecV2 spec,
                            SpecChanged onChanged,
                            runtime::ServiceRegistry &registry,
                            QWidget *parent = nullptr);
    ~MultiSessionMapEditView() override;

    [[nodiscard]] const MultiSessionMapEditController &controller() const { return *m_editor; }

    /// A definition from the dialog: a replaced card takes its values from its registered
    /// controller.
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec);

private:
    void rebuild();
    [[nodiscard]] QWidget *coloringModeRow(widget_spec::MapColoringMode mode);

    runtime::ServiceRegistry &m_registry;
    std::unique_ptr<MultiSessionMapEditController> m_editor;
    std::unique_ptr<filter_editor::WidgetHeaderEditorState> m_header;
    QVBoxLayout *m_column = nullptr;
};

} // namespace tavrolo::training_map
