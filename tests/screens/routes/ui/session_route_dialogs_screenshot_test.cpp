/*
 * Takes pictures of the dialogs for saving a session as a route and for adding it to one, in a
 * wide and in a narrow window. A callback opens the dialog, and a second one may click in it once
 * it is open. The dialog's coroutine is started without being awaited, because it would otherwise
 * wait for an answer nobody gives. The pictures are not compared with anything; shoot() checks
 * that the file exists.
 */
#include "runtime/tasks.h"
#include "screens/routes/ui/session_route_dialogs.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/window_shots.h"
#include "tests/features/routes/route_test_sessions.h"
#include "themed_route_stores_test.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using testing::east;
using testing::trackSession;

using SessionRouteDialogsScreenshotTest = testing::ThemedRouteStoresTest;

TEST_F(SessionRouteDialogsScreenshotTest, SaveAsRouteAsADialogAndAsASheet)
{
    const auto session = trackSession({east(0), east(100)});
    const auto open = [&session](QWidget &window) {
        runtime::fireAndForget(showSaveAsRouteDialog(&window, session), QStringLiteral("shot"));
    };
    shoot(QStringLiteral("save_as_route_dialog.png"), {900, 420}, open);
    shoot(QStringLiteral("save_as_route_sheet.png"), {420, 520}, open);
}

TEST_F(SessionRouteDialogsScreenshotTest, AddToMyRoutesWithARoutePicked)
{
    addRoute(QStringLiteral("r1"), QStringLiteral("running"), 0);
    addRoute(QStringLiteral("r2"), QStringLiteral("cycling"), 10);
    addRoute(QStringLiteral("r3"), QStringLiteral("running"), 20);
    const auto session = trackSession({east(0), east(100)});
    const auto open = [&](QWidget &window) {
        runtime::fireAndForget(showAddToMyRoutesDialog(&window, database(), session),
                               QStringLiteral("shot"));
    };
    const auto pick = [](QWidget &window) {
        // The button is found by its object name, made of "route-choice-" and the route's id. The
        // assertion leaves only this lambda, so a missing button fails the test but does not stop
        // the calls to shoot().
        auto *choice = window.findChild<QAbstractButton *>(QStringLiteral("route-choice-r2"));
        ASSERT_NE(choice, nullptr);
        choice->click();
    };
    shoot(QStringLiteral("add_to_my_routes_dialog.png"), {900, 520}, open, pick);
    shoot(QStringLiteral("add_to_my_routes_sheet.png"), {420, 620}, open, pick);
}

} // namespace
} // namespace tavrolo::routes
