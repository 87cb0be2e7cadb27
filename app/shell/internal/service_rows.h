#pragma once

#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::platform {
class SecureStore;
}

namespace tavrolo::shell::internal {

/// What the rows of the start-up's registration table register into, and what they share.
struct RegistrationScope
{
    runtime::ServiceRegistry &registry;
    /// Looked up by the first row that needs it: a missing database fails start-up there.
    std::shared_ptr<database::TavroloDatabase> database = {};
    /// The settings folder of the settings loaded by the settings row; empty when it could not
    /// be determined.
    QString settingsDirectory = {};
};

/// The registered secure store; the system's, registered, when none is.
[[nodiscard]] std::shared_ptr<platform::SecureStore>
secureStore(runtime::ServiceRegistry &registry);

void registerSecureStore(RegistrationScope &scope);

void registerUuidGenerator(RegistrationScope &scope);
void registerNotificationController(RegistrationScope &scope);
void registerPlainHttpClient(RegistrationScope &scope);
void registerChartHoverBus(RegistrationScope &scope);
QCoro::Task<void> registerSettingsRepository(RegistrationScope &scope);
void registerRoutingSettings(RegistrationScope &scope);
void registerDashboardServices(RegistrationScope &scope);
void registerWorkoutTemplates(RegistrationScope &scope);
void registerTagServices(RegistrationScope &scope);
/// The stored chat history: its repository and the list state over it.
void registerChatHistory(RegistrationScope &scope);
/// The chat sessions by key, which every embedded chat opens its conversation in.
void registerAgentChatSessions(RegistrationScope &scope);
void registerChatWidgetEmbeds(RegistrationScope &scope);

/// The agent's skills store; loaded by its first user.
void registerAgentSkills(RegistrationScope &scope);
/// The tool overrides of the chats and editors, which the agent's facade runs first; each
/// owner installs and clears only its own.
void registerAgentToolOverrides(RegistrationScope &scope);
/// The embedded chats of every host and the analysis panels of the session, night and day.
void registerAgentChat(RegistrationScope &scope);
void registerWidgetGeneration(RegistrationScope &scope);
void registerSavedFilterServices(RegistrationScope &scope);
void registerCustomMetricServices(RegistrationScope &scope);
void registerLocalOnlyCustomMetricRepository(RegistrationScope &scope);
void registerCustomMetricProvider(RegistrationScope &scope);
void registerAthleteSettingsRepository(RegistrationScope &scope);
void registerAthleteSettingsUseCases(RegistrationScope &scope);
void registerAthleteSettingsController(RegistrationScope &scope);
void registerMetricQueryCache(RegistrationScope &scope);
void registerSaveTrainingSession(RegistrationScope &scope);
void registerCustomMetricEvaluator(RegistrationScope &scope);
/// The interpreter's runs of user scripts, for the script metrics and the session scripts.
void registerScriptEvaluator(RegistrationScope &scope);
void registerTrainingAnalyses(RegistrationScope &scope);
void registerSleepServices(RegistrationScope &scope);
void registerHealthDataSources(RegistrationScope &scope);
void registerAppleHealthServices(RegistrationScope &scope);
void registerActivityPages(RegistrationScope &scope);
void registerMetricValueSuggestions(RegistrationScope &scope);
void registerQueryableMetrics(RegistrationScope &scope);
void registerAgentConfig(RegistrationScope &scope);
void registerHomePage(RegistrationScope &scope);
void registerHttpLogs(RegistrationScope &scope);
void registerAdvancedSettings(RegistrationScope &scope);
void registerWindowManager(RegistrationScope &scope);

} // namespace tavrolo::shell::internal
