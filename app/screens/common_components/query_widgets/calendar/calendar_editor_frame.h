#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/kit/deferred_run.h"

#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace tavrolo::filter_editor {
class WidgetHeaderEditorState;
}

namespace tavrolo::query_widgets {

/// What the two calendar editors share: the scrolling column, the header editor and the
/// definition handed on after each edit; a kind fills the column in rebuild().
class CalendarEditorFrame : public QWidget
{
    Q_OBJECT

public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    ~CalendarEditorFrame() override;

    /// A new definition from the dialog.
    void setSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

protected:
    CalendarEditorFrame(const widget_spec::TavroloWidgetSpecV2 &spec,
                        SpecChanged onChanged,
                        QWidget *parent);

    /// The kind's state takes a definition as the base of its next edit.
    virtual void adoptSpec(const widget_spec::TavroloWidgetSpecV2 &spec) = 0;
    /// Fills the emptied column: the header rows first.
    virtual void fillColumn() = 0;

    /// The report the kind's state makes after an edit.
    [[nodiscard]] SpecChanged stateReport();

    void scheduleRebuild() { m_rebuild.request(); }

    void rebuild();

    QVBoxLayout *column() const { return m_column; }

    filter_editor::WidgetHeaderEditorState *header() const { return m_header.get(); }

private:
    SpecChanged m_onChanged;
    std::unique_ptr<filter_editor::WidgetHeaderEditorState> m_header;
    QVBoxLayout *m_column;
    kit::DeferredRun m_rebuild;
};

} // namespace tavrolo::query_widgets
