/*
 * Makes the race results dialog available as a command entry point, by storing a coroutine in the
 * registry that shows the dialog over the widget it is given.
 */
#include "shell/race_results_entry.h"

#include "features/training/race/ui/show_race_results_dialog.h"
#include "runtime/service_registry.h"
#include "shell/navigation/command_entry_points.h"

#include <QWidget>

namespace tavrolo::shell {
namespace {

QCoro::Task<void> openRaceResults(QWidget *context, QStringList /*arguments*/)
{
    co_await race::showRaceResultsDialog(context);
}

} // namespace

void registerRaceResultsEntryPoint(runtime::ServiceRegistry &registry)
{
    // The name is the key under which the entry point is looked up.
    registry.put(std::make_shared<navigation::CommandEntryPoint>(
                     navigation::CommandEntryPoint{&openRaceResults}),
                 QString::fromLatin1(navigation::entry_points::raceResultsDialog));
}

} // namespace tavrolo::shell
