/*
 * Connects the tag screens to the rest of the app through the service registry, so menus and the
 * palette can open them without including them. Handlers that return nothing start their dialog
 * with fireAndForget.
 */
#include "screens/tags/ui/tag_screens_registration.h"

#include "navigation/command_entry_points.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/date_menu.h"
#include "screens/common_components/query_widgets/data_table/data_table_row_menu.h"
#include "screens/tags/ui/assign_tag_dialog.h"
#include "screens/tags/ui/similar_sessions_flow.h"
#include "screens/tags/ui/tag_list.h"

#include <QWidget>

namespace tavrolo::tags_ui {

void registerTagScreens(runtime::ServiceRegistry &registry)
{
    registry.put<tags::AssignTagDialog>(std::make_shared<RegisteredAssignTagDialog>());
    // The lambda captures nothing: the coroutine uses only its parameter, so it does not depend on
    // the closure staying alive while the dialog is open.
    registry.put(std::make_shared<navigation::CommandEntryPoint>(navigation::CommandEntryPoint{
                     [](QWidget *context, QStringList) -> QCoro::Task<void> {
                         auto shown = showTagListDialog(context);
                         co_await std::move(shown);
                     }}),
                 QString::fromLatin1(navigation::entry_points::tagListDialog));
    query_widgets::installAssignTagDialogEntry(
        registry,
        [](QWidget *context,
           common::DateTime date,
           QString sessionId,
           std::function<void()> saved) {
            // An empty callback stays empty. Wrapping it would produce a non-empty handler that
            // throws std::bad_function_call when run.
            OnTagsSaved onSave;
            if (saved)
                onSave = [saved](std::vector<TagModel>) { saved(); };
            runtime::fireAndForget(
                showAssignTagDialog(context, date, std::move(sessionId), std::move(onSave)),
                QStringLiteral("assign tag dialog"));
        });
    query_widgets::installSimilarSessionsEntry(registry, &showSimilarSessionsTaggingFlow);
    // Opened from a date, so there is no session and no one to notify after saving.
    display_blocks::installAssignTagEntry(registry, [](QWidget *context, common::DateTime date) {
        runtime::fireAndForget(showAssignTagDialog(context, date, std::nullopt, {}),
                               QStringLiteral("assign date tag"));
    });
}

} // namespace tavrolo::tags_ui
