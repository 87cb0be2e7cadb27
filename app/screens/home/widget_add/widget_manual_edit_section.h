#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavrolo::graph {
enum class GraphEditorSection;
}

namespace tavrolo::home_widget_add {

/// Saves every field with a save action below `root` that holds an edit not yet saved, as
/// its own save would: a save of the whole widget keeps what was typed.
void commitPendingFieldEdits(QWidget *root);

/// The hand editor of one widget: the editor of the widget's view, given the definition and a
/// change callback; it saves nothing itself. Only the note and Markdown fields are its own.
class WidgetManualEditSection final : public QWidget
{
    Q_OBJECT

public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    struct Options
    {
        /// Asks the graph editor for its two columns below its own width threshold.
        bool splitGraphMetricsForNarrowLayout = false;
        bool graphEditorScrollable = true;
        /// The part of the graph editor shown; none: all of it.
        std::optional<graph::GraphEditorSection> graphSection{};
    };

    WidgetManualEditSection(widget_spec::TavroloWidgetSpecV2 spec,
                            SpecChanged onChanged,
                            Options options,
                            runtime::ServiceRegistry &registry,
                            QWidget *parent = nullptr);
    ~WidgetManualEditSection() override;

    /// The editor's host after a change: a definition the editor did not report itself (a new
    /// view, an import) builds the editor afresh.
    void setSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

    void setSplitGraphMetrics(bool split);

    /// The editor shown now.
    [[nodiscard]] QWidget *editor() const { return m_editor; }

    static constexpr auto cannotEditText = "Can't edit this widget";

private:
    void rebuild();
    [[nodiscard]] QWidget *makeEditor();
    [[nodiscard]] QWidget *makeTextEditor(bool markdown);
    [[nodiscard]] QWidget *makeCannotEdit();

    widget_spec::TavroloWidgetSpecV2 m_spec;
    SpecChanged m_onChanged;
    Options m_options;
    runtime::ServiceRegistry &m_registry;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_editor;
};

} // namespace tavrolo::home_widget_add
