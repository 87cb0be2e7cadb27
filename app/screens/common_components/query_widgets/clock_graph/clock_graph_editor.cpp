/*
 * Builds the clock graph editor's form from a state object and refills it when that state changes
 * from outside. The constructor creates the editor state and the header state, connects them
 * through callbacks, makes the column and starts loading the integration names. rebuild() runs at
 * creation, after setSpec() reports a change and once the names have arrived. Picks in the
 * dropdowns go directly to the state.
 */
#include "screens/common_components/query_widgets/clock_graph/clock_graph_editor.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "screens/common_components/filter_editor/widget_header_editor_state.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_editor_state.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_pipeline.h"
#include "screens/common_components/query_widgets/internal/editor_sections.h"
#include "ui_kit/kit/layout_items.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::query_widgets {

using widget_spec::ClockGraphDisplayMode;
using widget_spec::ClockGraphViewMode;

namespace {

// The parameters are values and pointers copied into the coroutine's frame, so none refers to a
// temporary of the constructor after the await. The editor may be destroyed while the names load,
// so state may only be touched once the QPointer has been checked.
QCoro::Task<void> loadIntegrations(QPointer<ClockGraphEditor> editor,
                                   ClockGraphEditorState *state,
                                   runtime::ServiceRegistry *registry,
                                   std::function<void()> rebuild)
{
    try {
        std::vector<QString> names = co_await getActiveIntegrationNames(*registry);
        // The state lives as long as the editor.
        if (!editor)
            co_return;
        state->setIntegrationNames(std::move(names));
        rebuild();
    } catch (...) {
        // The failure ends here: when the request itself fails, the state keeps the names it had
        // and the form built at creation stays in place.
        logging::getLogger().warning(QStringLiteral("Failed to load active integrations"),
                                     runtime::errorMessage());
    }
}

} // namespace

ClockGraphEditor::ClockGraphEditor(const QString &widgetId,
                                   widget_spec::TavroloWidgetSpecV2 spec,
                                   SpecChanged onChanged,
                                   runtime::ServiceRegistry &registry,
                                   QWidget *parent)
    : QWidget(parent)
{
    // The load can finish after the editor is gone. A QPointer turns null then, where a captured
    // this would dangle.
    const QPointer<ClockGraphEditor> self(this);
    // m_header is still empty here. A unique_ptr cannot be copied, so the helper receives the
    // member by reference and can reach the header created in the next statement. spec is copied
    // because that statement needs it too.
    m_state = std::make_unique<ClockGraphEditorState>(
        widgetId, spec, internal::headerThenOwner(this, m_header, std::move(onChanged)), registry);
    m_header = std::make_unique<filter_editor::WidgetHeaderEditorState>(
        spec, internal::headerIntoState(this, m_state));
    // Also fills m_content, so it has to run before rebuild(), which uses both the column and the
    // content widget.
    m_column = internal::makeEditorColumn(this, &m_content);
    // Builds the form at once, without waiting for the integration names; their arrival triggers a
    // second build.
    rebuild();
    runtime::fireAndForget(loadIntegrations(self,
                                            m_state.get(),
                                            &registry,
                                            [self] {
                                                if (self)
                                                    self->rebuild();
                                            }),
                           QStringLiteral("active integrations of the clock graph editor"));
}

// Defined here because the header only forward-declares the two state classes, and unique_ptr
// needs the complete types to delete them.
ClockGraphEditor::~ClockGraphEditor() = default;

void ClockGraphEditor::setSpec(widget_spec::TavroloWidgetSpecV2 spec)
{
    // The header gets its copy first, since the next call moves spec away.
    m_header->setSpec(spec);
    // Rebuilding discards the dropdowns, so it happens only when the state reports that it is
    // needed.
    if (m_state->setSpec(std::move(spec)))
        rebuild();
}

void ClockGraphEditor::rebuild()
{
    // Without this a second build would add another set of sections below the first.
    kit::discardLayoutItems(m_column);
    // The dropdown callbacks keep this pointer. It stays valid while the editor lives, because
    // m_state is assigned only in the constructor.
    ClockGraphEditorState *state = m_state.get();
    const widget_spec::ClockGraphPresentation clock = state->presentation();
    internal::addHeaderEditor(m_column, m_header.get(), m_content);

    internal::addScopeSections(m_column, state, m_content);

    m_column->addWidget(internal::sectionTitle(QStringLiteral("Integration"), m_content));
    // The outer optional tells whether there is a choice at all, the inner one is the choice.
    // std::in_place makes the outer one hold a value even when selectedIntegration is empty, so an
    // empty selection is passed as a choice of its own.
    m_column->addWidget(internal::makeDropdown<std::optional<QString>>(
        std::optional<std::optional<QString>>(std::in_place, clock.selectedIntegration),
        state->integrationChoices(),
        &ClockGraphEditorState::integrationLabel,
        [state](const std::optional<QString> &picked) { state->pickIntegration(picked); },
        QStringLiteral("Integration"),
        QStringLiteral("Select Integration"),
        m_content));

    m_column->addWidget(
        internal::sectionTitle(QStringLiteral("View Mode (Structured Data)"), m_content));
    m_column->addWidget(internal::makeDropdown<ClockGraphViewMode>(
        state->shownViewMode(),
        internal::enumList<ClockGraphViewMode>(),
        &clockGraphViewModeLabel,
        [state](const ClockGraphViewMode &picked) { state->pickViewMode(picked); },
        QStringLiteral("View Mode"),
        QStringLiteral("Select View Mode"),
        m_content));

    m_column->addWidget(internal::sectionTitle(QStringLiteral("Display Mode"), m_content));
    m_column->addWidget(internal::makeDropdown<ClockGraphDisplayMode>(
        clock.displayMode,
        internal::enumList<ClockGraphDisplayMode>(),
        [](const ClockGraphDisplayMode &mode) {
            // Each mode other than Circular gets the linear text, so a mode added to the enum
            // needs its own branch here.
            return mode == ClockGraphDisplayMode::Circular ? QStringLiteral("Circular (Radial)")
                                                           : QStringLiteral("Linear (Cartesian)");
        },
        [state](const ClockGraphDisplayMode &picked) { state->pickDisplayMode(picked); },
        QStringLiteral("Display Mode"),
        QStringLiteral("Select Display Mode"),
        m_content));
    // Added last, so it takes up the spare height below the sections and keeps them at the top.
    m_column->addStretch(1);
}

} // namespace tavrolo::query_widgets
