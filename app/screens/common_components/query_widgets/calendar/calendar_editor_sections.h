#pragma once

#include "core/widget_spec/tavrolo_filter.h"

#include <QString>

#include <functional>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace tavrolo::filter_editor {
class WidgetHeaderEditorState;
}

// The parts the two calendar editors share.
namespace tavrolo::query_widgets::calendar_editor {

/// A scrolling column at most 600 wide filling `editor`; returns the column's layout.
QVBoxLayout *scrollingColumn(QWidget *editor);

/// The header editor's rows: the title field and "Show title".
void addHeaderRows(QVBoxLayout *column, filter_editor::WidgetHeaderEditorState *header);

/// A titled settings section of the rows.
[[nodiscard]] QWidget *section(const QString &title, std::vector<QWidget *> rows);

/// "Filters" with the filter editor.
[[nodiscard]] QWidget *
filtersSection(std::vector<widget_spec::TavroloFilter> filters,
               std::function<void(const std::vector<widget_spec::TavroloFilter> &)> onChanged);

/// A row of the form holding the control.
[[nodiscard]] QWidget *controlRow(QWidget *control);

} // namespace tavrolo::query_widgets::calendar_editor
