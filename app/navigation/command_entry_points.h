#pragma once

#include "runtime/service_registry.h"

#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace tavrolo::navigation {

/// A screen of another part of the application that a command opens, registered by its owner
/// under one of the tags below. The arguments are the command's own (an id, a date, a source).
struct CommandEntryPoint
{
    std::function<QCoro::Task<void>(QWidget *context, QStringList arguments)> run;
};

namespace entry_points {
inline constexpr auto addDashboardDialog = "addDashboardDialog";
inline constexpr auto addWidgetEditor = "addWidgetEditor";
inline constexpr auto importDashboardDialog = "importDashboardDialog";
inline constexpr auto exportDashboardDialog = "exportDashboardDialog";
inline constexpr auto manualImportTrainingSession = "manualImportTrainingSession";
inline constexpr auto customMetricsListDialog = "customMetricsListDialog";
inline constexpr auto tagListDialog = "tagListDialog";
inline constexpr auto raceResultsDialog = "raceResultsDialog";
inline constexpr auto settingsNavigation = "settingsNavigation";
/// Settings → AI on the provider form, where the user sets up a model of their own.
inline constexpr auto aiProviderSettings = "aiProviderSettings";
inline constexpr auto agentChat = "agentChat";                           ///< the query, maybe empty
inline constexpr auto trainingSessionDetails = "trainingSessionDetails"; ///< the session id
inline constexpr auto sleepDetails = "sleepDetails";       ///< id, source, formatted date
inline constexpr auto activityDetails = "activityDetails"; ///< ISO date, source, formatted date
inline constexpr auto onboardingWizard = "onboardingWizard";
} // namespace entry_points

/// Whether an entry point is registered under the tag. A control that runs one is offered only
/// while it is: an absent screen is not shown as a command that does nothing.
[[nodiscard]] bool isEntryPointRegistered(const QString &tag, runtime::ServiceRegistry &registry);

/// Runs the entry point registered under the tag; without one it logs that it is missing and
/// does nothing.
QCoro::Task<void> runEntryPoint(QString tag,
                                QPointer<QWidget> context,
                                QStringList arguments,
                                runtime::ServiceRegistry &registry);
/// The same without arguments.
QCoro::Task<void>
runEntryPoint(QString tag, QPointer<QWidget> context, runtime::ServiceRegistry &registry);

} // namespace tavrolo::navigation
