/*
 * A plain container that lets widgets below it find the home controller and the dashboard actions
 * by walking up their parents. The actions are built on the first read and kept for the scope's
 * life.
 */
#include "screens/home/ui/home_dashboard_scope.h"

#include "features/home/home_page_controller.h"

#include <QVBoxLayout>

namespace tavrolo::home {

HomeDashboardScope::HomeDashboardScope(std::shared_ptr<HomePageController> controller,
                                       HomePageCallbacks page,
                                       QWidget *child,
                                       QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_page(std::move(page))
{
    setObjectName(QStringLiteral("homeDashboardScope"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (child)
        column->addWidget(child);
}

const HomeDashboardActions &HomeDashboardScope::actions()
{
    // m_actions is set once and not replaced, so the reference returned below stays valid as long
    // as the scope exists.
    if (!m_actions)
        m_actions = HomeDashboardActions::make(m_controller, m_page);
    return *m_actions;
}

HomeDashboardScope *HomeDashboardScope::of(QWidget *context)
{
    // The walk starts at context itself, so a scope passed in finds itself.
    for (QWidget *at = context; at; at = at->parentWidget()) {
        if (auto *scope = qobject_cast<HomeDashboardScope *>(at))
            return scope;
    }
    return nullptr;
}

const HomeDashboardActions *HomeDashboardScope::actionsOf(QWidget *context)
{
    HomeDashboardScope *scope = of(context);
    return scope ? &scope->actions() : nullptr;
}

} // namespace tavrolo::home
