/*
 * Builds the table form as one scrolling column of sections over two state objects, one for the
 * table settings and one for the header. A control's callback writes into the table state, which
 * was given a callback made from the header and the owner's onChanged; a header change goes into
 * the table state first and then to the owner. The sections are built anew only by the constructor
 * and setSpec. Both state objects must exist before that, because the sections keep plain pointers
 * to them.
 */
#include "screens/common_components/query_widgets/data_table/data_table_widget_editor.h"

#include "screens/common_components/filter_editor/widget_header_editor_state.h"
#include "screens/common_components/query_widgets/data_table/data_table_editor_state.h"
#include "screens/common_components/query_widgets/data_table/integration_aware_column_selector.h"
#include "screens/common_components/query_widgets/data_table/ordering_selector.h"
#include "screens/common_components/query_widgets/internal/editor_sections.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::query_widgets {

DataTableWidgetEditor::DataTableWidgetEditor(widget_spec::TavroloWidgetSpecV2 spec,
                                             metric_query::DomainType domainType,
                                             SpecChanged onChanged,
                                             runtime::ServiceRegistry &registry,
                                             QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    // The header callback holds a guarded pointer, so a call that comes after the editor is gone
    // does nothing.
    const QPointer<DataTableWidgetEditor> self(this);
    m_state = std::make_unique<DataTableEditorState>(
        spec, domainType, internal::headerThenOwner(this, m_header, m_onChanged), registry);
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
    // The content follows the viewport's width only up to this limit: in a viewport 900 pixels
    // wide it stays at 600.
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
    // Members are destroyed before QWidget deletes its children, so without this step the blocks
    // would make their last report to a state that no longer exists.
    qDeleteAll(selectors);
}

void DataTableWidgetEditor::setSpec(widget_spec::TavroloWidgetSpecV2 spec)
{
    // A definition equal to the held one ends here, so handing the editor its own last change does
    // not replace the controls under the user's cursor.
    if (spec.id() == m_state->spec().id() && spec == m_state->spec())
        return;
    // Both states take the definition before the rebuild, which reads its values from them.
    m_state->setSpec(spec);
    m_header->setSpec(spec);
    rebuild();
}

void DataTableWidgetEditor::rebuild()
{
    kit::discardLayoutItems(m_column);
    // setSpec changes the state in place and never replaces the object, so the plain pointer
    // captured by the callbacks below stays the current one between rebuilds.
    DataTableEditorState *state = m_state.get();
    filter_editor::WidgetHeaderEditorState *header = m_header.get();

    internal::addHeaderEditor(m_column, header, m_content);

    internal::addScopeSections(m_column, state, m_content);

    m_column->addWidget(internal::sectionTitle(QStringLiteral("Columns"), m_content));
    // The selector shows the list it is given: it is given the new one after each change.
    auto columnsView = std::make_shared<QPointer<IntegrationAwareColumnSelector>>();
    // The callback needs the selector before it is constructed, so it captures a shared holder
    // that is filled right after construction.
    auto *columns = new IntegrationAwareColumnSelector(
        state->domainType(),
        state->config().columns,
        [state, columnsView](const std::vector<QString> &next) {
            // The state hears of the change first. If that leads to the selector being deleted,
            // the holder reads null and the second step is skipped.
            state->setColumns(next);
            if (*columnsView)
                (*columnsView)->setSelectedColumns(next);
        },
        state->requiredColumns(),
        m_content);
    *columnsView = columns;
    m_column->addWidget(columns);

    m_column->addWidget(internal::sectionTitle(QStringLiteral("Order and Sort"), m_content));
    // The starting values are read once, here. Later edits only travel outwards through the
    // callbacks, so values that come from outside need a rebuild to show.
    m_column->addWidget(new OrderingSelector(
        state->config().maxItems,
        state->config().orderBy,
        state->config().orderType,
        {.onMaxItemsChanged = [state](std::optional<int> limit) { state->setMaxItems(limit); },
         .onOrderByChanged = [state](const QString &orderBy) { state->setOrderBy(orderBy); },
         .onOrderTypeChanged = [state](widget_spec::OrderType type) { state->setOrderType(type); }},
        m_content));

    m_column->addWidget(internal::sectionTitle(QStringLiteral("Display Options"), m_content));
    m_column->addWidget(new kit::TavroloCheckbox(
        state->config().showTags,
        [state](bool shown) { state->setShowTags(shown); },
        QStringLiteral("Show Tags"),
        m_content));
    // The stretch takes the spare height and keeps the sections together at the top.
    m_column->addStretch(1);
}

} // namespace tavrolo::query_widgets
