/*
 * Creates one explorer controller per page, publishes it in the service registry and hands it to
 * the workbench widget. The page and the registry share ownership, and teardown runs in a fixed
 * order: widget, registry entry, then controller.
 */
#include "screens/explorer/training/session_explorer_page.h"

#include "data/database/tavrolo_database.h"
#include "runtime/service_registry.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/explorer/training/session_explorer_workbench_widget.h"

#include <QVBoxLayout>

namespace tavrolo::explorer {

namespace {

std::shared_ptr<SessionExplorerState> makeController(runtime::ServiceRegistry &registry)
{
    auto database = registry.find<database::TavroloDatabase>();
    auto *made = new SessionExplorerState(
        *database, registry, defaultSessionExplorerHooks(*database, registry));
    // Late work of its loads resumes on the event loop: it ends there, after dispose().
    return {made, [database](SessionExplorerState *state) { state->deleteLater(); }};
}

} // namespace

SessionExplorerPage::SessionExplorerPage(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_controller(makeController(registry))
    , m_workbench(nullptr)
{
    setObjectName(QStringLiteral("session-explorer-page"));
    m_registry.remove<training_charts::SessionExplorerState>();
    m_registry.put<training_charts::SessionExplorerState>(m_controller);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_workbench = new SessionExplorerWorkbenchWidget(*m_controller, registry);
    layout->addWidget(m_workbench);
}

SessionExplorerPage::~SessionExplorerPage()
{
    // The widget was built on a reference to the controller, so it goes first. Left to the QWidget
    // base destructor, it would outlive m_controller.
    delete m_workbench;
    // Another page may have registered its own controller since, and that entry must stay.
    if (m_registry.tryFind<training_charts::SessionExplorerState>() == m_controller)
        m_registry.remove<training_charts::SessionExplorerState>();
    m_controller->dispose();
}

} // namespace tavrolo::explorer
