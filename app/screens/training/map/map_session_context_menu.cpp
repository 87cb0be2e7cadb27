/*
 * Opens a session's menu from its type and two actions, without waiting for the menu to finish.
 */
#include "screens/training/map/map_session_context_menu.h"

#include "runtime/tasks.h"
#include "screens/training/map/multi_session_map_rules.h"
#include "ui_kit/kit/menu/context_menu.h"

#include <QWidget>

namespace tavrolo::training_map {

void MapSessionContextMenu::show(QWidget *context,
                                 std::function<void()> onShowSession,
                                 std::function<void()> onShowFullScreen,
                                 QPoint offset,
                                 const session_routes::TrainingSessionWithTags &session)
{
    // The window lookup below dereferences the context, so a null one must leave first.
    if (!context)
        return;
    QWidget *window = context->window();
    // A global point (340, 250) over a window whose origin is (100, 50) enters the position rule
    // as (240, 200).
    runtime::fireAndForget(kit::showTavroloContextMenu(
        context,
        mapSessionMenuItems(session.trainingSession().type(),
                            std::move(onShowSession),
                            std::move(onShowFullScreen)),
        {.position = mapSessionMenuPosition(window->mapFromGlobal(offset), window->size()),
         .isAction = true}));
}

} // namespace tavrolo::training_map
