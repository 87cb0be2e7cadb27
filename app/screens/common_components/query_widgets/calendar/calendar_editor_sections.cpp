/*
 * Builds the shared pieces of the calendar editors: the scrolling column, the header rows and
 * titled sections of form rows. A control is wrapped by controlRow and the rows are then grouped
 * by section, as filtersSection does.
 */
#include "screens/common_components/query_widgets/calendar/calendar_editor_sections.h"

#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/query_widgets/internal/editor_sections.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/form/ios_settings_section.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrolo::query_widgets::calendar_editor {

QVBoxLayout *scrollingColumn(QWidget *editor)
{
    return internal::makeEditorColumn(editor, nullptr, Qt::ScrollBarAsNeeded);
}

void addHeaderRows(QVBoxLayout *column, filter_editor::WidgetHeaderEditorState *header)
{
    // Created without a parent; adding it to the column's layout gives it one. The box makes the
    // header rows a single item of the column.
    auto *box = new QWidget;
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    internal::addHeaderEditor(rows, header, box);
    column->addWidget(box);
}

QWidget *section(const QString &title, std::vector<QWidget *> rows)
{
    return new kit::IosSettingsSection({.header = title, .children = std::move(rows)});
}

QWidget *
filtersSection(std::vector<widget_spec::TavroloFilter> filters,
               std::function<void(const std::vector<widget_spec::TavroloFilter> &)> onChanged)
{
    return section(
        QStringLiteral("Filters"),
        {controlRow(new filter_editor::FilterInput(std::move(filters), std::move(onChanged)))});
}

QWidget *controlRow(QWidget *control)
{
    // Held at the start of the row: a control of fixed width is not centred.
    auto *holder = new QWidget;
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    // The maximum width is read once here, so it must be set before the call. A control limited to
    // 200 in a row of 500 leaves the other 300 to the stretch; an unlimited one gets no stretch,
    // which would otherwise take a share of its width.
    line->addWidget(control, 1);
    if (control->maximumWidth() < QWIDGETSIZE_MAX)
        line->addStretch(1);
    return new kit::FormRow({.child = holder});
}

} // namespace tavrolo::query_widgets::calendar_editor
