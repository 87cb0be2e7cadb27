/*
 * Builds the rows that widget editors stack in one scrolling column and wires up their callbacks.
 * makeEditorColumn comes first and yields the layout; the section functions then append their
 * title and input to it. The sections keep no state of their own: an input starts from the value
 * passed in and hands changes to a callback. headerThenOwner is the link back, passing a changed
 * definition to the editor's header and then to its owner.
 */
#include "screens/common_components/query_widgets/internal/editor_sections.h"

#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/filter_editor/widget_header_editor.h"
#include "screens/common_components/filter_editor/widget_header_editor_state.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::query_widgets::internal {

SpecReport headerThenOwner(QObject *editor,
                           const std::unique_ptr<filter_editor::WidgetHeaderEditorState> &header,
                           SpecReport onChanged)
{
    // The header is captured as a reference to the unique_ptr, not as a raw pointer, because an
    // editor may make this callback before its header exists. The pointer is read only when a
    // change arrives, so the editor must have filled it before the first report.
    return [self = QPointer<QObject>(editor), &header, onChanged = std::move(onChanged)](
               const widget_spec::TavroloWidgetSpecV2 &next) {
        if (!self)
            return;
        header->setSpec(next);
        if (onChanged)
            onChanged(next);
    };
}

QWidget *sectionTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    const kit::TextStyle style = kit::ThemeService::current().app.text.titleSmall;
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kit::ThemeService::current().app.scheme.onSurface);
    label->setPalette(palette);
    // With the 16 px spacing of makeEditorColumn, these 8 px put a title 24 px below the row
    // before it.
    label->setContentsMargins(0, 8, 0, 0);
    return label;
}

void addHeaderEditor(QVBoxLayout *column,
                     filter_editor::WidgetHeaderEditorState *header,
                     QWidget *parent)
{
    auto *titleField =
        new kit::TavroloTextFieldWithSave(filter_editor::headerTitleFieldOptions(header), parent);
    // The field is built even when the title is off and is just hidden, so the checkbox below can
    // bring it back without a rebuild.
    titleField->setVisible(header->showsTitleField());
    column->addWidget(titleField);
    column->addWidget(new kit::TavroloCheckbox(
        header->showsTitleField(),
        [header, titleField](bool shown) {
            header->setShowTitle(shown);
            titleField->setVisible(shown);
        },
        QStringLiteral("Show title"),
        parent));
}

void addFiltersSection(QVBoxLayout *column,
                       const std::vector<widget_spec::TavroloFilter> &filters,
                       std::function<void(std::vector<widget_spec::TavroloFilter>)> onChanged,
                       QWidget *parent)
{
    column->addWidget(sectionTitle(QStringLiteral("Filters"), parent));
    column->addWidget(new filter_editor::FilterInput(
        filters,
        [onChanged = std::move(onChanged)](const std::vector<widget_spec::TavroloFilter> &next) {
            // Called without a check, so the caller must pass a callable onChanged.
            onChanged(next);
        },
        {},
        parent));
}

void addTimeRangeSection(QVBoxLayout *column,
                         const widget_spec::TavroloTimeRange &range,
                         std::function<void(widget_spec::TavroloTimeRange)> onChanged,
                         QWidget *parent)
{
    column->addWidget(sectionTitle(QStringLiteral("Time Range"), parent));
    column->addWidget(new kit::TavroloWidgetTimeRangePickerWithSettings(
        range,
        [onChanged = std::move(onChanged)](const widget_spec::TavroloTimeRange &picked) {
            onChanged(picked);
        },
        parent));
}

QVBoxLayout *makeEditorColumn(QWidget *editor, QWidget **content, Qt::ScrollBarPolicy horizontalBar)
{
    auto *outer = new QVBoxLayout(editor);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(editor);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(horizontalBar);
    outer->addWidget(scroll);
    auto *inner = new QWidget(scroll);
    // The content follows the viewport's width up to this cap: a viewport of 500 px gives 500, one
    // of 800 px still gives 600, of which the 16 px side margins leave 568 for the rows.
    inner->setMaximumWidth(600);
    scroll->setWidget(inner);
    if (content)
        *content = inner;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    return column;
}

QString calculationTimeTypeLabel(widget_spec::CalculationTimeType type)
{
    switch (type) {
    case widget_spec::CalculationTimeType::Daily:
        return QStringLiteral("Daily");
    case widget_spec::CalculationTimeType::Weekly:
        return QStringLiteral("Weekly");
    case widget_spec::CalculationTimeType::Monthly:
        return QStringLiteral("Monthly");
    }
    // Reached only by a value outside the enumerators above; without a default case the compiler
    // can warn when a new one has no label.
    return {};
}

} // namespace tavrolo::query_widgets::internal
