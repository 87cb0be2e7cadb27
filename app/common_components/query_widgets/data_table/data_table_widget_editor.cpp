/*
 * Lets the user edit a data table widget's definition by hand. Two state objects hold that
 * definition: one for the table's settings, one for the header. A change made through either is
 * passed to the other before the owner's callback runs, so both build on the same definition. The
 * controls are created from these states in rebuild(), and their callbacks write straight back to
 * them. A definition from outside enters through setSpec(), which updates both states and then
 * recreates the controls.
 */
#include "common_components/query_widgets/data_table/data_table_widget_editor.h"

#include "common_components/filter_editor/filter_input.h"
#include "common_components/filter_editor/filter_suggestion_list.h"
#include "common_components/filter_editor/widget_header_editor_state.h"
#include "common_components/query_widgets/data_table/data_table_editor_state.h"
#include "common_components/query_widgets/data_table/integration_aware_column_selector.h"
#include "common_components/query_widgets/data_table/ordering_selector.h"
#include "tavrolo_ui_library/kit/choice/tavrolo_checkbox.h"
#include "tavrolo_ui_library/kit/input/tavrolo_text_field.h"
#include "tavrolo_ui_library/kit/theme_service.h"
#include "tavrolo_ui_library/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::query_widgets {

namespace {

// Font and color are read from the theme once, when the label is made; a label already shown does
// not follow a later theme change.
QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    const kit::TextStyle style = kit::ThemeService::current().app.text.titleSmall;
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kit::ThemeService::current().app.scheme.onSurface);
    label->setPalette(palette);
    label->setContentsMargins(0, 8, 0, 0);
    return label;
}

} // namespace

DataTableWidgetEditor::DataTableWidgetEditor(widget_spec::TavroloWidgetSpecV2 spec,
                                             metric_query::DomainType domainType,
                                             SpecChanged onChanged,
                                             runtime::ServiceRegistry &registry,
                                             QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    // Both callbacks hold the editor through a QPointer, so a report that arrives after the editor
    // is gone is dropped.
    const QPointer<DataTableWidgetEditor> self(this);
    const auto report = [self](const widget_spec::TavroloWidgetSpecV2 &next) {
        if (!self)
            return;
        // The header state must learn of a table change first, or its next title save would start
        // from the older definition and undo the change.
        self->m_header->setSpec(next);
        if (self->m_onChanged)
            self->m_onChanged(next);
    };
    // The report uses m_header, which is created only in the next statement, so the state must not
    // report from its constructor.
    m_state = std::make_unique<DataTableEditorState>(spec, domainType, report, registry);
    m_header = std::make_unique<filter_editor::WidgetHeaderEditorState>(
        spec, [self](const widget_spec::TavroloWidgetSpecV2 &next) {
            if (!self)
                return;
            // The header's change is the editor's too, so the next save builds on it.
            self->m_state->adoptSpec(next);
            if (self->m_onChanged)
                self->m_onChanged(next);
        });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    m_content = new QWidget(scroll);
    m_content->setMaximumWidth(600);
    scroll->setWidget(m_content);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(10);
    rebuild();
}

DataTableWidgetEditor::~DataTableWidgetEditor()
{
    // The ordering block reports a limit still waiting when it closes; it must go while the
    // state it reports to is still here.
    const QList<OrderingSelector *> selectors = findChildren<OrderingSelector *>();
    // Deleted at once rather than later, since the members are destroyed right after this body and
    // the child widgets only after them. The search also finds selectors that rebuild() took out
    // of the column but that still wait for deletion, because they keep m_content as their parent.
    qDeleteAll(selectors);
}

void DataTableWidgetEditor::setSpec(widget_spec::TavroloWidgetSpecV2 spec)
{
    // An unchanged definition leaves the controls alone. Rebuilding would replace the field the
    // user is typing in and lose its focus and cursor.
    if (spec.id() == m_state->spec().id() && spec == m_state->spec())
        return;
    // Both states need the new definition before rebuild(), which reads the title from the header
    // and the other values from the table state.
    m_state->setSpec(spec);
    m_header->setSpec(spec);
    rebuild();
}

void DataTableWidgetEditor::rebuild()
{
    // Old controls are hidden at once because they remain children of m_content until the event
    // loop deletes them; otherwise they would show among the new ones. Deferring the deletion also
    // keeps a control alive while its own signal is being handled.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The callbacks below capture these raw pointers. They stay valid across rebuilds because
    // setSpec() changes the two objects in place and never replaces them.
    DataTableEditorState *state = m_state.get();
    filter_editor::WidgetHeaderEditorState *header = m_header.get();

    // Header: the title and whether the card shows it.
    kit::TavroloDenseTextFieldOptions title;
    title.field.text = header->spec().title();
    title.field.label = QStringLiteral("Title");
    title.field.onSubmitted = [header](const QString &text) { header->saveTitle(text); };
    auto *titleField = new kit::TavroloDenseTextField(std::move(title), m_content);
    titleField->setVisible(header->showsTitleField());
    m_column->addWidget(titleField);
    m_column->addWidget(new kit::TavroloCheckbox(
        header->showsTitleField(),
        [header, titleField](bool shown) {
            header->setShowTitle(shown);
            titleField->setVisible(shown);
        },
        QStringLiteral("Show title"),
        m_content));

    m_column->addWidget(sectionTitle(QStringLiteral("Filters"), m_content));
    m_column->addWidget(new filter_editor::FilterInput(
        state->filters(),
        [state](const std::vector<widget_spec::TavroloFilter> &filters) {
            state->setFilters(filters);
        },
        {},
        m_content));

    m_column->addWidget(sectionTitle(QStringLiteral("Time Range"), m_content));
    m_column->addWidget(new kit::TavroloWidgetTimeRangePickerWithSettings(
        state->timeRange(),
        [state](const widget_spec::TavroloTimeRange &range) { state->setTimeRange(range); },
        m_content));

    m_column->addWidget(sectionTitle(QStringLiteral("Columns"), m_content));
    // The selector shows the list it is given: it is given the new one after each change.
    auto columnsView = std::make_shared<QPointer<IntegrationAwareColumnSelector>>();
    auto *columns = new IntegrationAwareColumnSelector(
        state->domainType(),
        state->config().columns,
        [state, columnsView](const std::vector<QString> &next) {
            // The state gets the new columns first, then the selector is shown them. The callback
            // has to exist before the selector does, so it reaches it through a shared holder
            // filled right after construction. While the holder is empty, or once the selector is
            // deleted, the second step is skipped.
            state->setColumns(next);
            if (*columnsView)
                (*columnsView)->setSelectedColumns(next);
        },
        state->requiredColumns(),
        m_content);
    *columnsView = columns;
    m_column->addWidget(columns);

    m_column->addWidget(sectionTitle(QStringLiteral("Order and Sort"), m_content));
    // Edits here go to the state only and cause no rebuild, so the selector stays in place while
    // it is used.
    m_column->addWidget(new OrderingSelector(
        state->config().maxItems,
        state->config().orderBy,
        state->config().orderType,
        {.onMaxItemsChanged = [state](std::optional<int> limit) { state->setMaxItems(limit); },
         .onOrderByChanged = [state](const QString &orderBy) { state->setOrderBy(orderBy); },
         .onOrderTypeChanged = [state](widget_spec::OrderType type) { state->setOrderType(type); }},
        m_content));

    m_column->addWidget(sectionTitle(QStringLiteral("Display Options"), m_content));
    m_column->addWidget(new kit::TavroloCheckbox(
        state->config().showTags,
        [state](bool shown) { state->setShowTags(shown); },
        QStringLiteral("Show Tags"),
        m_content));
    // Takes up the spare height, so the controls stay together at the top in a tall window.
    m_column->addStretch(1);
}

} // namespace tavrolo::query_widgets
