#pragma once

#include <qcoro/qcorotask.h>

namespace tavrolo::shell::internal {

struct RegistrationScope;

/// The integrations screen's controller, made at once so that its statuses load at start.
void registerIntegrationsPageController(RegistrationScope &scope);
/// The table of the providers' own integration pages, which the page rows below fill.
void registerIntegrationPages(RegistrationScope &scope);
/// The observable sync progress, created at once so that its last-sync times load at start.
void registerSyncLoadingController(RegistrationScope &scope);
/// The sample store's integration codes, made at the first lookup.
void registerIntegrationTypeConverter(RegistrationScope &scope);
/// The Polar page's controller with its export import, made at once, under its type and as
/// the "polar" page controller, and the Polar page in the integration view's table.
void registerPolarIntegrationInfoController(RegistrationScope &scope);
/// The Garmin page's controller with its export import, made at once, under its type and as
/// the "garmin" page controller, and the Garmin page in the integration view's table.
void registerGarminIntegrationInfoController(RegistrationScope &scope);
/// The OAuth connect flow: the deep-link handler with the start-up link, the callback intake,
/// the bridge of forwarded links and the coordinator over the backend client, in this order, so
/// that the intake listens before the handler reads the start-up link. None in the test
/// environment.
void registerOAuthConnectFlow(RegistrationScope &scope);
/// Registers the URL scheme for this executable and waits for it, ignoring the answer; not in
/// the test environment.
QCoro::Task<void> registerUrlScheme(RegistrationScope &scope);
/// The Intervals credentials over the secure store (also as the connection check's
/// IntervalsCredentialsCheck) and the Intervals page's controller, under its own type and as the
/// integration page controller of "intervals"; it reads the stored pair at once.
void registerIntervalsConnection(RegistrationScope &scope);
/// The connection checks and the one sync entry, under the tag "syncFunction" both as the
/// sync of one integration and as the sync of a signed-in user's integrations.
void registerIntegrationSync(RegistrationScope &scope);
/// The record of running provider syncs, which a restart stops, and the Garmin backend sync
/// as the "garmin" provider sync.
void registerGarminSync(RegistrationScope &scope);
void registerPolarSync(RegistrationScope &scope);
/// The Oura backend sync as the "oura" provider sync, and the Oura page's controller, made at
/// once so that its connection is checked at start.
void registerOuraIntegration(RegistrationScope &scope);
/// The Intervals activity sync as the "intervals" provider sync.
void registerIntervalsSync(RegistrationScope &scope);
/// The Intervals sync's zones step (into the athlete settings) and its wellness step (into the
/// Intervals wellness tables).
void registerIntervalsZoneAndWellnessSteps(RegistrationScope &scope);

/// The Intervals planned-session step of that sync, behind the planning settings' switch.
void registerIntervalsPlannedSessionSync(RegistrationScope &scope);

} // namespace tavrolo::shell::internal
