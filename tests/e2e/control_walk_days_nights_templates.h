#pragma once

// The walk's rows of a dashboard chart's day menu, a dashboard graph's session menu, a stored
// night's controls on the sleep page and a stored template's menu on the planning page, with the
// stored data they stand on.
#include "tests/e2e/control_walk.h"

#include <QDate>

#include <vector>

namespace tavrolo::e2e::every_control {

/// The two nights the rows stand on: one on the day of the walk's ride, one beside it in its
/// month, each with its phases.
struct WalkNights
{
    QDate rideDay;
    QDate otherDay;
};

/// The nights of `WalkNights`, stored as a Polar sync stores them (replacing earlier copies).
WalkNights storeWalkNights(const QDate &rideDay);

/// Stores what the rows need beside the walk's ride: the nights, an Oura activity day on the
/// ride's day, a template of their own to delete and a dashboard of the rides by day and by
/// session. False when the ride's day is not known.
bool prepareDaysNightsAndTemplates();

/// Removes the template the rows made, if a row left it.
void removeWalkSpareTemplate();

/// The rows, in the order the walk presses them.
[[nodiscard]] std::vector<ControlRow> dayNightAndTemplateControls();

/// The sleep page's card of the night stored by `storeWalkNights` on that day, or null.
QWidget *sleepNightCard(const QDate &day);

/// The sleep explorer page, opened from the sidebar, its list read again and the month of the
/// day opened; null when it did not show.
QWidget *openSleepExplorerAt(const QDate &day);

} // namespace tavrolo::e2e::every_control
