/*
 * Runs the palette's entry for the race results against a shown window and looks for the dialog in
 * that window's overlay host. The entry points are registered in a local registry, while the fake
 * repository goes into the process-wide one.
 */
#include "shell/entry_point_table.h"

#include "navigation/command_entry_points.h"
#include "runtime/service_registry.h"
#include "support/event_turns.h"
#include "support/themed_test.h"
#include "tests/screens/training/race/ui/fake_race_results_repository.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

using EntryPointTableTest = tavrolo::testing::ThemedTest;

TEST_F(EntryPointTableTest, ThePaletteEntryOpensTheRaceResults)
{
    auto &app = runtime::ServiceRegistry::instance();
    app.put<race::RaceResultsRepository>(
        std::make_shared<race::testing::FakeRaceResultsRepository>());
    runtime::ServiceRegistry registry;
    registerCommandEntryPoints(registry);
    QWidget window;
    window.resize(800, 700);
    window.show();
    tavrolo::testing::settleEvents();
    navigation::runEntryPoint(
        QString::fromLatin1(navigation::entry_points::raceResultsDialog), &window, {}, registry);
    tavrolo::testing::runFor(100);
    auto *host = kit::OverlayHost::of(&window);
    EXPECT_NE(host->findChild<QWidget *>(QStringLiteral("raceResultsDialog")), nullptr);
    // The dialog is dismissed and the events settled before the repository is removed, so nothing
    // on screen outlives its data. The removal keeps the fake out of later tests.
    host->dismissAll();
    tavrolo::testing::settleEvents();
    app.remove<race::RaceResultsRepository>();
}

} // namespace
} // namespace tavrolo::shell
