#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "core/metric_query/tavrolo_variable_string.h"
#include "features/custom_scripting/script_editor_rules.h"
#include "features/training/data/queries/session_scripts.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::custom_scripting {

class SettingsCustomScriptsPageController;

/// The form of a result variable: adding or editing one, its fields and its message.
struct ResultVariableForm
{
    bool adding = false;
    bool editing = false;
    std::optional<int> index{};
    QString name{};
    QString description{};
    bool intraDay = false;
    bool categorizable = false;
    std::optional<QString> message{};
};

/// The form of a pre-calculated metric.
struct PreCalculatedForm
{
    bool adding = false;
    bool editing = false;
    std::optional<int> index{};
    QString metric{};
    QString lookback{};
    std::optional<QString> message{};
};

/// The session a session test run uses: its flat map and how the search field shows it.
struct TestSession
{
    QString id;
    nlohmann::ordered_json map;
};

/// Everything the script editor shows and does, without widgets: the script being edited, the
/// saved scripts of the store, the name check, the used metrics, the two variable lists with
/// their forms, the test inputs and the last run. Runs, saves and deletes go through the page
/// controller. Notifies `changed` after every change; `notice` carries a snackbar's text.
class CustomScriptEditorState final : public QObject
{
    Q_OBJECT

public:
    CustomScriptEditorState(std::shared_ptr<SettingsCustomScriptsPageController> controller,
                            std::shared_ptr<training::AbstractCustomScriptRepository> store,
                            common::DateTime now,
                            QObject *parent = nullptr);
    ~CustomScriptEditorState() override;

    [[nodiscard]] training::ScriptType scriptType() const { return m_type; }

    [[nodiscard]] const QString &code() const { return m_code; }

    [[nodiscard]] const QString &name() const { return m_name; }

    [[nodiscard]] const std::optional<training::CustomTavroloScript> &selectedScript() const
    {
        return m_selected;
    }

    [[nodiscard]] const std::vector<training::CustomTavroloScript> &savedScripts() const
    {
        return m_saved;
    }

    [[nodiscard]] const QStringList &usedMetrics() const { return m_usedMetrics; }

    [[nodiscard]] const std::vector<metric_query::TavroloQuerableMetric> &resultVariables() const
    {
        return m_resultVariables;
    }

    [[nodiscard]] const std::vector<metric_query::TavroloVariableString> &preCalculated() const
    {
        return m_preCalculated;
    }

    [[nodiscard]] bool isNameInvalid() const { return m_nameError.has_value(); }

    [[nodiscard]] const std::optional<QString> &nameError() const { return m_nameError; }

    /// Why Run and Save are disabled, in words for beside them; none while they are enabled.
    [[nodiscard]] std::optional<QString> runBlockedReason() const;

    /// Whether the script shown differs from what the store holds: a changed saved script, or
    /// a new one with a name, variables or code of its own.
    [[nodiscard]] bool hasUnsavedEdits() const;

    /// The code the last run ran.
    [[nodiscard]] const QString &lastRunCode() const { return m_lastRunCode; }

    [[nodiscard]] bool isRunning() const { return m_running; }

    [[nodiscard]] bool isSaving() const { return m_saving; }

    [[nodiscard]] const std::optional<training::ScriptRunResult> &lastResult() const
    {
        return m_lastResult;
    }

    [[nodiscard]] const std::optional<QString> &lastError() const { return m_lastError; }

    [[nodiscard]] const std::optional<TestSession> &testSession() const { return m_testSession; }

    [[nodiscard]] const TestDateRange &testDates() const { return m_testDates; }

    [[nodiscard]] const ResultVariableForm &variableForm() const { return m_variableForm; }

    [[nodiscard]] const PreCalculatedForm &preCalculatedForm() const { return m_preForm; }

    /// Reads the store's scripts and follows its changes from now on.
    QCoro::Task<void> loadSavedScriptsAndSubscribe();

    /// Every change of the code's text, also the editor's own.
    void setCode(const QString &code);
    /// Every edit of the name field by the user.
    void setName(const QString &name);
    void changeScriptType(training::ScriptType type);
    void loadScriptContent(const training::CustomTavroloScript &script);
    void resetToDefaultState();
    /// The code laid out by the interpreter's formatter; the failure's text when it does not
    /// parse (the code is left as it was).
    common::Result<void, QString> formatCode();

    void setTestSession(std::optional<TestSession> session);
    void setTestStart(const common::DateTime &start);
    void setTestEnd(const common::DateTime &end);
    /// The range's defaults for `now`.
    void initializeDateRanges(const common::DateTime &now);

    QCoro::Task<void> executeScript();
    QCoro::Task<void> saveScript();
    QCoro::Task<void> deleteScript();

    void startAddingVariable();
    void startEditingVariable(int index);
    void setVariableFormFields(const QString &name,
                               const QString &description,
                               bool intraDay,
                               bool categorizable);
    void saveNewVariable();
    void cancelAddingVariable();
    void removeVariable(int index);

    void startAddingPreCalculatedVariable();
    void startEditingPreCalculatedVariable(int index);
    void setPreCalculatedFormFields(const QString &metric, const QString &lookback);
    void savePreCalculatedVariable();
    void cancelPreCalculatedVariable();
    void removePreCalculatedVariable(int index);

signals:
    void changed();
    /// A snackbar's text; `error` for a failure.
    void notice(const QString &text, bool error);

private:
    void parseVariables();
    void updateScriptNameValidation();
    void takeSavedScripts(std::vector<training::CustomTavroloScript> scripts);
    [[nodiscard]] training::CustomTavroloScript editedScript(QString id) const;

    std::shared_ptr<SettingsCustomScriptsPageController> m_controller;
    std::shared_ptr<training::AbstractCustomScriptRepository> m_store;
    training::ScriptType m_type = training::ScriptType::Session;
    QString m_code;
    QString m_name;
    std::optional<training::CustomTavroloScript> m_selected;
    std::vector<training::CustomTavroloScript> m_saved;
    QStringList m_usedMetrics;
    std::vector<metric_query::TavroloQuerableMetric> m_resultVariables;
    std::vector<metric_query::TavroloVariableString> m_preCalculated;
    std::optional<QString> m_nameError;
    bool m_running = false;
    bool m_saving = false;
    std::optional<training::ScriptRunResult> m_lastResult;
    std::optional<QString> m_lastError;
    QString m_lastRunCode;
    std::optional<TestSession> m_testSession;
    TestDateRange m_testDates;
    ResultVariableForm m_variableForm;
    PreCalculatedForm m_preForm;
    std::shared_ptr<void> m_subscription;
};

} // namespace tavrolo::custom_scripting
