#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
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

class DataTableEditorState;

/// The manual editor of a table widget in the add and edit dialog: header, filters, time range,
/// columns, ordering, row limit and the tags option. Each change hands a new definition to
/// onChanged at once.
class DataTableWidgetEditor final : public QWidget
{
    Q_OBJECT

public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    DataTableWidgetEditor(widget_spec::TavroloWidgetSpecV2 spec,
                          metric_query::DomainType domainType,
                          SpecChanged onChanged,
                          runtime::ServiceRegistry &registry,
                          QWidget *parent = nullptr);
    ~DataTableWidgetEditor() override;

    [[nodiscard]] DataTableEditorState &state() const { return *m_state; }

    /// A new definition from the dialog; rebuilds the sections when it changed the state.
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec);

private:
    void rebuild();

    SpecChanged m_onChanged;
    std::unique_ptr<DataTableEditorState> m_state;
    std::unique_ptr<filter_editor::WidgetHeaderEditorState> m_header;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
};

} // namespace tavrolo::query_widgets
