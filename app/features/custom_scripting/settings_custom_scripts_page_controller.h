#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "features/training/data/queries/session_scripts.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace tavrolo::custom_scripting {

class SaveCustomScriptUseCase;
class DeleteCustomScriptUseCase;

/// What the script editor hands a test run: the picked session's flat map for a session script,
/// the range for a date script.
struct ScriptTestParameters
{
    std::optional<nlohmann::ordered_json> selectedSession{};
    std::optional<common::DateTime> startDate{};
    std::optional<common::DateTime> endDate{};
};

/// The script editor's services: a test run through a fresh temporal custom-metric evaluator,
/// which stores nothing, and the save and delete use cases. Keeps no screen state.
class SettingsCustomScriptsPageController final
{
public:
    /// The use cases are looked up now; the registry outlives the controller's calls.
    explicit SettingsCustomScriptsPageController(runtime::ServiceRegistry &registry);

    /// A run of a test copy of the script (id "test_<uuid>", the default time limit) on the
    /// picked session or over the range; every problem is an error text of the result.
    QCoro::Task<training::ScriptRunResult> executeScript(training::CustomTavroloScript script,
                                                         ScriptTestParameters parameters);

    /// Stores the script under its name; a failure reads "Exception: " and the use case's
    /// message ("Failed to save script: ...").
    QCoro::Task<common::Result<void, QString>> saveScript(training::CustomTavroloScript script);

    /// A failure reads "Exception: " and the use case's message.
    QCoro::Task<common::Result<void, QString>> deleteScript(QString id);

    /// The stored session of the id as a session test run hands it to the script: its flat
    /// map with every stored value, laps and samples included; none when it is not stored.
    /// Fails with the store's error.
    QCoro::Task<std::optional<nlohmann::ordered_json>> readTestSession(QString id);

private:
    runtime::ServiceRegistry *m_registry;
    std::shared_ptr<SaveCustomScriptUseCase> m_save;
    std::shared_ptr<DeleteCustomScriptUseCase> m_delete;
};

} // namespace tavrolo::custom_scripting
