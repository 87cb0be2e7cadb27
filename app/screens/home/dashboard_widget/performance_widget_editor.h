#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::home {

class PerformanceWidgetEditorState;

/// The performance widget's editor in the add and edit dialog: the mode and, in the power
/// mode, the view, the sport and the unit. Each choice reports the changed widget definition.
class PerformanceWidgetEditor final : public QWidget
{
    Q_OBJECT

public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    PerformanceWidgetEditor(widget_spec::TavroloWidgetSpecV2 spec,
                            SpecChanged onChanged,
                            QWidget *parent = nullptr);
    ~PerformanceWidgetEditor() override;

    [[nodiscard]] PerformanceWidgetEditorState &state() const { return *m_state; }

private:
    void rebuild();

    std::unique_ptr<PerformanceWidgetEditorState> m_state;
    QWidget *m_content = nullptr;
};

} // namespace tavrolo::home
