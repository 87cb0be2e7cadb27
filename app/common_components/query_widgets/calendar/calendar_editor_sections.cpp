/*
 * Supplies the layout pieces from which a calendar editor is assembled: a scrolling column, title
 * rows, titled sections and rows holding one control. An editor takes its column once from
 * scrollingColumn(), then empties it with clearColumn() and refills it whenever it redraws. The
 * pieces are created without a parent and get one when they are placed in a layout or section.
 */
#include "common_components/query_widgets/calendar/calendar_editor_sections.h"

#include "common_components/filter_editor/filter_input.h"
#include "common_components/filter_editor/filter_suggestion_list.h"
#include "common_components/filter_editor/widget_header_editor.h"
#include "common_components/filter_editor/widget_header_editor_state.h"
#include "tavrolo_ui_library/kit/choice/tavrolo_checkbox.h"
#include "tavrolo_ui_library/kit/form/form_row.h"
#include "tavrolo_ui_library/kit/form/ios_settings_section.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::query_widgets::calendar_editor {

// Call this once per editor, as it installs the editor's top-level layout. The content follows the
// width of the scroll area up to 600 pixels and scrolls when it is taller. The returned column
// belongs to the content widget.
QVBoxLayout *scrollingColumn(QWidget *editor)
{
    auto *outer = new QVBoxLayout(editor);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(editor);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    content->setMaximumWidth(600);
    scroll->setWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    return column;
}

// Widgets are deleted later, not at once, because the redraw may have been started by a signal of
// one of them. They stay children of the content until then, so they are hidden first. takeAt()
// gives up the layout item, which is deleted here; spacers have no widget and lose only their
// item.
void clearColumn(QVBoxLayout *column)
{
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// The callbacks keep the raw header pointer, so the header state must outlive these rows. The
// title field is hidden, not removed, while the title is off, so the checkbox can bring it back
// with its text.
void addHeaderRows(QVBoxLayout *column, filter_editor::WidgetHeaderEditorState *header)
{
    auto *box = new QWidget;
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *titleField =
        new kit::TavroloTextFieldWithSave(filter_editor::headerTitleFieldOptions(header));
    titleField->setVisible(header->showsTitleField());
    rows->addWidget(titleField);
    rows->addWidget(new kit::TavroloCheckbox(
        header->showsTitleField(),
        [header, titleField](bool shown) {
            header->setShowTitle(shown);
            titleField->setVisible(shown);
        },
        QStringLiteral("Show title")));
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
    line->addWidget(control, 1);
    // QWIDGETSIZE_MAX is Qt's default maximum, so a smaller one means a capped control. With a cap
    // of 120 in a 400 pixel row, the control takes 120 and the stretch the other 280.
    if (control->maximumWidth() < QWIDGETSIZE_MAX)
        line->addStretch(1);
    return new kit::FormRow({.child = holder});
}

} // namespace tavrolo::query_widgets::calendar_editor
