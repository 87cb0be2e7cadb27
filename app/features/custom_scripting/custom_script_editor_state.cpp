/*
 * Keeps the state of one script being edited and turns user edits, store updates and finished runs
 * into `changed` signals. Text edits go through setCode and setName, which drop the link to the
 * saved script once the text differs and repeat the name check; setCode also derives the used
 * metrics again. The run, save and delete coroutines work on local copies and reach the object
 * again through a QPointer after waiting, since the editor may have been destroyed meanwhile. The
 * store's watch feeds takeSavedScripts, which refreshes or ends the selection. m_saving ties these
 * paths together: while it is set, edits do not drop the selection.
 */
#include "features/custom_scripting/custom_script_editor_state.h"

#include "features/custom_metrics/custom_metric_name_utils.h"
#include "features/custom_scripting/script_name_rule.h"
#include "features/custom_scripting/settings_custom_scripts_page_controller.h"
#include "interpreter/formatter.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QPointer>
#include <QUuid>

namespace tavrolo::custom_scripting {

namespace {

using custom_metrics::CustomMetricNameUtils;
using metric_query::TavroloQuerableMetric;
using metric_query::TavroloVariableString;
using training::CustomTavroloScript;

/// A result variable as the editor keeps it: its name without "custom.", the other fields
/// given, the rest empty.
TavroloQuerableMetric editorVariable(const QString &name,
                                     const QString &description,
                                     bool intraDay,
                                     metric_query::MetricKind kind)
{
    TavroloQuerableMetric variable;
    variable.variable = CustomMetricNameUtils::withoutPrefix(name);
    variable.description = description;
    variable.isIntraDay = intraDay;
    variable.kind = kind;
    return variable;
}

} // namespace

CustomScriptEditorState::CustomScriptEditorState(
    std::shared_ptr<SettingsCustomScriptsPageController> controller,
    std::shared_ptr<training::AbstractCustomScriptRepository> store,
    common::DateTime now,
    QObject *parent)
    : QObject(parent)
    , m_controller(std::move(controller))
    , m_store(std::move(store))
    , m_code(boilerplateFunction(training::ScriptType::Session))
    , m_testDates(defaultTestDateRange(now))
{
    // Brings m_usedMetrics in line with the boilerplate code set above, which did not pass through
    // setCode.
    parseVariables();
}

CustomScriptEditorState::~CustomScriptEditorState() = default;

// Reads the list once, then watches the store. A failed first read is reported but does not
// prevent the watch, so a later update can still fill the list. Without a store nothing is loaded
// or watched.
QCoro::Task<void> CustomScriptEditorState::loadSavedScriptsAndSubscribe()
{
    const std::shared_ptr<training::AbstractCustomScriptRepository> store = m_store;
    if (!store)
        co_return;
    // The QPointer becomes null when the editor is destroyed, so it is tested after the wait
    // before a member is touched. The local shared pointer keeps the store alive for the same
    // time.
    QPointer<CustomScriptEditorState> self(this);
    QString failure;
    try {
        auto reading = store->getScripts();
        std::vector<CustomTavroloScript> scripts = co_await std::move(reading);
        logging::getLogger().debug(
            QStringLiteral("Initial scripts loaded: %1").arg(scripts.size()));
        if (!self)
            co_return;
        self->takeSavedScripts(std::move(scripts));
    } catch (...) {
        failure = runtime::errorMessage();
    }
    if (!failure.isEmpty()) {
        logging::getLogger().error(QStringLiteral("Error loading initial scripts: ") + failure);
        if (!self)
            co_return;
        emit self->notice(l10n::L10n::pick(u"Could not load saved scripts: ",
                                           u"Tallennettuja skriptejä ei voitu ladata: ")
                              + failure,
                          true);
    }
    // The old handle is released before the new watch is requested, so a second call of this
    // method replaces the watch held here instead of adding one.
    self->m_subscription.reset();
    self->m_subscription = store->watchScripts(
        [self](std::vector<CustomTavroloScript> scripts) {
            logging::getLogger().debug(
                QStringLiteral("Stream received scripts: %1").arg(scripts.size()));
            if (!self)
                return;
            logging::getLogger().debug(QStringLiteral("Setting state with new scripts"));
            self->takeSavedScripts(std::move(scripts));
        },
        [self](const QString &error) {
            logging::getLogger().error(QStringLiteral("Error in scripts stream: ") + error);
            if (!self)
                return;
            // A failed watch empties the saved list and the selection but leaves code, name and
            // variables in the editor. From then on they count as a new script, and saving them
            // creates a new id.
            self->m_saved.clear();
            self->m_selected.reset();
            emit self->changed();
        });
}

// Takes a new list from the first read or the watch and finds the selected script in it by id. The
// selection gets the store's copy, but m_code and m_name stay as they are, so hasUnsavedEdits
// compares the editor with the new copy from here on.
void CustomScriptEditorState::takeSavedScripts(std::vector<CustomTavroloScript> scripts)
{
    m_saved = std::move(scripts);
    if (m_selected) {
        const auto fresh = std::find_if(m_saved.begin(), m_saved.end(), [&](const auto &script) {
            return script.id == m_selected->id;
        });
        // The selected script is gone from the store, so the editor starts afresh. An edited
        // script usually has no selection any more and therefore keeps its text here. The reset
        // emits `changed` itself, hence the early return.
        if (fresh == m_saved.end()) {
            resetToDefaultState();
            return;
        }
        m_selected = *fresh;
    }
    emit changed();
}

// Replaces the code and updates what depends on it before emitting, so that listeners see matching
// used metrics, selection and name check.
void CustomScriptEditorState::setCode(const QString &code)
{
    m_code = code;
    parseVariables();
    // Code that differs from the saved source is no longer that saved script, so a later save
    // starts with a new id. During a save the selection stays, because saveScript sets it when the
    // store has answered.
    if (m_selected && !m_saving && m_code != m_selected->source)
        m_selected.reset();
    updateScriptNameValidation();
    emit changed();
}

void CustomScriptEditorState::setName(const QString &name)
{
    m_name = name;
    // The comparison is exact, without trimming: "Load " typed over a saved "Load" already drops
    // the selection, although editedScript would store the same name.
    if (m_selected && !m_saving && m_name != m_selected->name)
        m_selected.reset();
    updateScriptNameValidation();
    emit changed();
}

// Replaces the code with the new type's boilerplate, even if the type is the one already set; name
// and result variables stay. `changed` is emitted twice, and at the first one the type is new
// while the code is still the old one.
void CustomScriptEditorState::changeScriptType(training::ScriptType type)
{
    m_type = type;
    initializeDateRanges(common::DateTime::now());
    setCode(boilerplateFunction(type));
}

// Fills the editor from a script and leaves the code for last. setCode compares the text with
// m_selected, so the selection must already be this script to survive, and parseVariables reads
// m_resultVariables to tell results from used metrics. The pre-calculated list is emptied because
// a script does not carry one.
void CustomScriptEditorState::loadScriptContent(const CustomTavroloScript &script)
{
    m_name = script.name;
    m_type = script.type;
    m_selected = script;
    m_resultVariables.clear();
    for (const TavroloQuerableMetric &stored : script.resultQuerableVariables) {
        m_resultVariables.push_back(
            editorVariable(stored.variable, stored.description, stored.isIntraDay, stored.kind));
    }
    m_preCalculated.clear();
    m_nameError.reset();
    m_variableForm = {};
    m_preForm = {};
    setCode(script.source);
}

// Returns to an empty script of the current type; the type, test session and test dates are kept.
// The code is assigned directly, not through setCode, so the name check does not run and
// m_nameError stays empty until the next setCode or setName.
void CustomScriptEditorState::resetToDefaultState()
{
    m_selected.reset();
    m_name.clear();
    m_code = boilerplateFunction(m_type);
    m_resultVariables.clear();
    m_preCalculated.clear();
    m_variableForm = {};
    m_preForm = {};
    m_lastResult.reset();
    m_lastError.reset();
    m_nameError.reset();
    parseVariables();
    emit changed();
}

common::Result<void, QString> CustomScriptEditorState::formatCode()
{
    const auto formatted = interpreter::formatSource(m_code);
    if (!formatted) {
        const QString error = formatted.error().text();
        logging::getLogger().error(QStringLiteral("Error formatting code: ") + error, error);
        emit notice(l10n::L10n::pick(u"Failed to format code: ", u"Koodin muotoilu epäonnistui: ")
                        + error,
                    true);
        return common::Failure<QString>{error};
    }
    // Goes through setCode like typed text, so formatting a saved script drops the selection if
    // the layout changes its source.
    setCode(*formatted);
    emit notice(l10n::L10n::pick(u"Code formatted successfully", u"Koodi muotoiltu"), false);
    return common::noValueSuccess;
}

void CustomScriptEditorState::setTestSession(std::optional<TestSession> session)
{
    m_testSession = std::move(session);
    emit changed();
}

void CustomScriptEditorState::setTestStart(const common::DateTime &start)
{
    m_testDates.start = start;
    emit changed();
}

void CustomScriptEditorState::setTestEnd(const common::DateTime &end)
{
    m_testDates.end = end;
    emit changed();
}

void CustomScriptEditorState::initializeDateRanges(const common::DateTime &now)
{
    m_testDates = defaultTestDateRange(now);
    emit changed();
}

// Derives the used metrics: the keys the code indexes, minus the names of the result variables,
// which the script produces itself. The names are compared as the editor keeps them, without the
// prefix.
void CustomScriptEditorState::parseVariables()
{
    QStringList keys = indexedKeysOf(m_code);
    // The raw keys are compared with the filtered list, so a change of the result variables alone
    // can go unnoticed. With the keys "hrv" and "score" both listed as used, adding a result
    // variable "score" would return here and leave it listed. Callers that change the variables
    // therefore clear m_usedMetrics first, and the list becomes just "hrv".
    if (keys == m_usedMetrics)
        return;
    keys.removeIf([&](const QString &key) {
        return std::any_of(m_resultVariables.begin(),
                           m_resultVariables.end(),
                           [&](const auto &variable) { return variable.variable == key; });
    });
    m_usedMetrics = std::move(keys);
}

// Finds the words for a refused name by testing the causes in order: an empty name, then a name
// that breaks the naming rule.
std::optional<QString> CustomScriptEditorState::runBlockedReason() const
{
    if (!isNameInvalid())
        return std::nullopt;
    const QString trimmed = m_name.trimmed();
    if (trimmed.isEmpty())
        return l10n::L10n::pick(u"Give the script a name to run or save it",
                                u"Anna skriptille nimi, niin voit suorittaa tai tallentaa sen");
    if (const auto valid = ScriptNameRule::validateNewName(trimmed); !valid)
        return valid.error();
    // Reached by elimination: the name itself is fine, so the code must lack the function. A
    // further cause added to validateScriptNameAndContent needs its own branch above, or it would
    // be reported with this text.
    return l10n::L10n::pick(u"Run and Save call the function named like the script: the script "
                            u"has no function \"",
                            u"Suorita ja Tallenna kutsuvat skriptin nimistä funktiota: skriptissä "
                            u"ei ole funktiota \"")
           + trimmed + QStringLiteral("\"");
}

// Compares with the selected script if there is one. As an ordinary edit drops the selection, that
// branch finds a difference mainly after edits made during a save or when the watch brought
// another source. Otherwise a name that is not blank, a result variable or code other than the
// boilerplate counts as an edit.
bool CustomScriptEditorState::hasUnsavedEdits() const
{
    if (m_selected)
        return m_code != m_selected->source || m_name != m_selected->name;
    return !m_name.trimmed().isEmpty() || !m_resultVariables.empty()
           || m_code != boilerplateFunction(m_type);
}

// The check takes name and code together, so both setCode and setName must call it: renaming the
// function in the code can change the verdict on an untouched name.
void CustomScriptEditorState::updateScriptNameValidation()
{
    m_nameError = validateScriptNameAndContent(m_name, m_code);
}

// Takes a copy of the editor's script for a run or a save, so edits made while that is under way
// do not affect it. The pre-calculated metrics are not part of it.
CustomTavroloScript CustomScriptEditorState::editedScript(QString id) const
{
    std::vector<TavroloQuerableMetric> variables;
    // Puts back the prefix that editorVariable removed: "score" in the editor is stored as
    // "custom.score".
    for (const TavroloQuerableMetric &variable : m_resultVariables) {
        TavroloQuerableMetric stored = variable;
        stored.variable = CustomMetricNameUtils::withPrefix(variable.variable);
        variables.push_back(std::move(stored));
    }
    return {.id = std::move(id),
            .name = m_name.trimmed(),
            .type = m_type,
            .source = m_code,
            .usedMetrics = m_usedMetrics,
            .resultQuerableVariables = std::move(variables)};
}

QCoro::Task<void> CustomScriptEditorState::executeScript()
{
    if (isNameInvalid() || !m_controller)
        co_return;
    m_running = true;
    m_lastResult.reset();
    m_lastError.reset();
    // Remembered apart from m_code, which may change while the run goes on or after it, so the
    // result can still be matched with the code that gave it.
    m_lastRunCode = m_code;
    emit changed();
    ScriptTestParameters parameters;
    // The test inputs follow the script type. A session script without a chosen session runs with
    // selectedSession left at its default, and a date script gets the two dates.
    if (m_type == training::ScriptType::Session && m_testSession)
        parameters.selectedSession = m_testSession->map;
    if (m_type == training::ScriptType::Date) {
        parameters.startDate = m_testDates.start;
        parameters.endDate = m_testDates.end;
    }
    const std::shared_ptr<SettingsCustomScriptsPageController> controller = m_controller;
    QPointer<CustomScriptEditorState> self(this);
    // The script runs as it stands in the editor, saved or not, and so carries an empty id.
    auto running = controller->executeScript(editedScript({}), std::move(parameters));
    training::ScriptRunResult result = co_await std::move(running);
    logging::getLogger().debug(QStringLiteral("Script result logs: ") + result.logs.join(u", "));
    if (!self)
        co_return;
    self->m_lastResult = std::move(result);
    self->m_running = false;
    emit self->changed();
}

// Saves a copy of the script, then reads the store again to learn how it was kept, and selects
// that stored copy. Both waits use locals alone, so one test of the QPointer after them is enough.
QCoro::Task<void> CustomScriptEditorState::saveScript()
{
    if (isNameInvalid() || !m_controller)
        co_return;
    // Must be set before the wait: it stops setCode and setName from dropping the selection while
    // the save is under way.
    m_saving = true;
    emit changed();
    // A script that is still selected keeps its id; a new or edited one gets a fresh id.
    QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (m_selected)
        id = m_selected->id;
    const CustomTavroloScript script = editedScript(std::move(id));
    const std::shared_ptr<SettingsCustomScriptsPageController> controller = m_controller;
    const std::shared_ptr<training::AbstractCustomScriptRepository> store = m_store;
    QPointer<CustomScriptEditorState> self(this);
    auto saving = controller->saveScript(script);
    const auto saved = co_await std::move(saving);
    std::optional<CustomTavroloScript> stored;
    if (saved && store) {
        // The store keeps its own id for a script of that name.
        auto reading = store->getScripts();
        const std::vector<CustomTavroloScript> scripts = co_await std::move(reading);
        // The search uses the name of the saved copy, not m_name, which the user may have changed
        // during the wait. If several scripts have that name, the last one is taken.
        for (const CustomTavroloScript &each : scripts) {
            if (each.name == script.name)
                stored = each;
        }
    }
    if (!self)
        co_return;
    self->m_saving = false;
    if (!saved) {
        logging::getLogger().error(QStringLiteral("Could not save script: ") + saved.error());
        emit self->notice(
            l10n::L10n::pick(u"Could not save script: ", u"Skriptiä ei voitu tallentaa: ")
                + saved.error(),
            true);
        emit self->changed();
        co_return;
    }
    // If the script was not found in the store, the selection stays as it was. Text typed during
    // the save remains in the editor and then shows as unsaved against the stored copy.
    if (stored)
        self->m_selected = std::move(stored);
    emit self->notice(l10n::L10n::pick(u"Script saved successfully", u"Skripti tallennettu"),
                      false);
    emit self->changed();
}

// Deletes the selected script by id; without a selection there is nothing to delete. A failure
// leaves the editor as it was. After success the editor is reset, while m_saved keeps the entry
// until the store delivers a new list.
QCoro::Task<void> CustomScriptEditorState::deleteScript()
{
    if (!m_selected || !m_controller)
        co_return;
    const std::shared_ptr<SettingsCustomScriptsPageController> controller = m_controller;
    QPointer<CustomScriptEditorState> self(this);
    auto deleting = controller->deleteScript(m_selected->id);
    const auto deleted = co_await std::move(deleting);
    if (!self)
        co_return;
    if (!deleted) {
        logging::getLogger().error(QStringLiteral("Could not delete script: ") + deleted.error());
        emit self->notice(
            l10n::L10n::pick(u"Could not delete script: ", u"Skriptiä ei voitu poistaa: ")
                + deleted.error(),
            true);
        co_return;
    }
    self->resetToDefaultState();
}

void CustomScriptEditorState::startAddingVariable()
{
    m_variableForm = ResultVariableForm{.adding = true};
    emit changed();
}

// Opens the form with a copy of the variable's fields, so the list does not change until
// saveNewVariable. An index outside the list is ignored. The check box is set for a dimension; any
// other kind shows unchecked and is saved as a measure.
void CustomScriptEditorState::startEditingVariable(int index)
{
    if (index < 0 || index >= static_cast<int>(m_resultVariables.size()))
        return;
    const TavroloQuerableMetric &variable = m_resultVariables[static_cast<std::size_t>(index)];
    m_variableForm =
        ResultVariableForm{.adding = false,
                           .editing = true,
                           .index = index,
                           .name = CustomMetricNameUtils::withoutPrefix(variable.variable),
                           .description = variable.description,
                           .intraDay = variable.isIntraDay,
                           .categorizable = variable.kind == metric_query::MetricKind::Dimension};
    emit changed();
}

// Stores the typed fields without emitting `changed`; they are checked in saveNewVariable.
void CustomScriptEditorState::setVariableFormFields(const QString &name,
                                                    const QString &description,
                                                    bool intraDay,
                                                    bool categorizable)
{
    m_variableForm.name = name;
    m_variableForm.description = description;
    m_variableForm.intraDay = intraDay;
    m_variableForm.categorizable = categorizable;
}

// Checks the form and then adds or replaces a variable. A refusal puts its message in the form and
// leaves the form open and the list untouched.
void CustomScriptEditorState::saveNewVariable()
{
    const QString name = CustomMetricNameUtils::withoutPrefix(m_variableForm.name.trimmed());
    const QString description = m_variableForm.description.trimmed();
    const auto refuse = [this](const char *message) {
        m_variableForm.message = QString::fromUtf8(message);
        emit changed();
    };
    if (m_variableForm.name.trimmed().isEmpty())
        return refuse("Variable name cannot be empty");
    if (description.isEmpty())
        return refuse("Variable description cannot be empty");
    // Names are compared without the prefix, and the entry being edited is skipped so that it can
    // keep its name. With "score" and "load" in the list and index 1 being edited, "load" is
    // accepted, but "custom.score" becomes "score" and is refused because of index 0.
    for (std::size_t i = 0; i < m_resultVariables.size(); ++i) {
        const bool edited = m_variableForm.editing && m_variableForm.index
                            && static_cast<std::size_t>(*m_variableForm.index) == i;
        if (!edited && CustomMetricNameUtils::withoutPrefix(m_resultVariables[i].variable) == name)
            return refuse("Variable with this name already exists");
    }
    // The check box gives the kind: categorizable values are a dimension.
    TavroloQuerableMetric variable =
        editorVariable(name,
                       description,
                       m_variableForm.intraDay,
                       m_variableForm.categorizable ? metric_query::MetricKind::Dimension
                                                    : metric_query::MetricKind::Measure);
    // An index past the end, such as 1 after a removal has left one entry, is not written to; the
    // variable is appended instead.
    if (m_variableForm.editing && m_variableForm.index
        && *m_variableForm.index < static_cast<int>(m_resultVariables.size())) {
        m_resultVariables[static_cast<std::size_t>(*m_variableForm.index)] = std::move(variable);
    } else {
        m_resultVariables.push_back(std::move(variable));
    }
    m_variableForm.adding = false;
    m_variableForm.editing = false;
    m_variableForm.index.reset();
    m_variableForm.message.reset();
    m_usedMetrics.clear();
    parseVariables();
    emit changed();
}

void CustomScriptEditorState::cancelAddingVariable()
{
    m_variableForm.adding = false;
    m_variableForm.editing = false;
    m_variableForm.index.reset();
    m_variableForm.message.reset();
    emit changed();
}

void CustomScriptEditorState::removeVariable(int index)
{
    if (index < 0 || index >= static_cast<int>(m_resultVariables.size()))
        return;
    // A removed name that the code still indexes counts as a used metric again: with the keys
    // "hrv" and "score", removing the variable "score" turns the list "hrv" into both.
    m_resultVariables.erase(m_resultVariables.begin() + index);
    m_usedMetrics.clear();
    parseVariables();
    emit changed();
}

void CustomScriptEditorState::startAddingPreCalculatedVariable()
{
    m_preForm = PreCalculatedForm{.adding = true, .lookback = QStringLiteral("1")};
    emit changed();
}

void CustomScriptEditorState::startEditingPreCalculatedVariable(int index)
{
    if (index < 0 || index >= static_cast<int>(m_preCalculated.size()))
        return;
    const TavroloVariableString &metric = m_preCalculated[static_cast<std::size_t>(index)];
    m_preForm =
        PreCalculatedForm{.adding = false,
                          .editing = true,
                          .index = index,
                          .metric = metric.toString(),
                          .lookback = metric.lookbackDays ? QString::number(*metric.lookbackDays)
                                                          : QStringLiteral("1")};
    emit changed();
}

void CustomScriptEditorState::setPreCalculatedFormFields(const QString &metric,
                                                         const QString &lookback)
{
    m_preForm.metric = metric;
    m_preForm.lookback = lookback;
}

// Checks the form, builds the metric and then adds or replaces it. As with the result variables, a
// refusal leaves its message in the open form.
void CustomScriptEditorState::savePreCalculatedVariable()
{
    const QString text = m_preForm.metric.trimmed();
    const QString lookbackText = m_preForm.lookback.trimmed();
    const auto refuse = [this](QString message) {
        m_preForm.message = std::move(message);
        emit changed();
    };
    if (text.isEmpty())
        return refuse(QStringLiteral("Metric name cannot be empty"));
    std::optional<std::int64_t> lookback;
    if (!lookbackText.isEmpty()) {
        bool whole = false;
        // The conversion fails for text such as "2.5" or "abc" and for numbers too large for the
        // type; "0" and "-3" convert but are refused by the lower limit of 1. An empty field skips
        // this check and means that no separate lookback is given.
        const qlonglong days = lookbackText.toLongLong(&whole);
        if (!whole || days < 1)
            return refuse(QStringLiteral("Lookback days must be a positive number"));
        lookback = days;
    }
    const auto parsed = TavroloVariableString::fromString(text);
    if (!parsed)
        return refuse(QStringLiteral("Invalid metric format: ") + parsed.error().message);
    TavroloVariableString metric = *parsed;
    // A lookback from the field replaces whatever rollup or lookback the metric text had; just the
    // domain and metric are kept. With an empty field the parsed metric is used unchanged, so that
    // is how a rollup written in the text is preserved.
    if (lookback)
        metric = TavroloVariableString{.domain = parsed->domain,
                                       .metric = parsed->metric,
                                       .rollupType = std::nullopt,
                                       .rollupTimeframe = std::nullopt,
                                       .lookbackDays = lookback};
    // Duplicates are judged by the text of the finished metric, after the lookback has been put
    // in, and the entry being edited is skipped.
    for (std::size_t i = 0; i < m_preCalculated.size(); ++i) {
        const bool edited =
            m_preForm.editing && m_preForm.index && static_cast<std::size_t>(*m_preForm.index) == i;
        if (!edited && m_preCalculated[i].toString() == metric.toString())
            return refuse(QStringLiteral("This metric is already added"));
    }
    // Unlike saveNewVariable, an edit whose index is past the end is not appended: list and form
    // stay as they are.
    if (m_preForm.editing) {
        if (!m_preForm.index || *m_preForm.index >= static_cast<int>(m_preCalculated.size()))
            return;
        m_preCalculated[static_cast<std::size_t>(*m_preForm.index)] = std::move(metric);
    } else {
        m_preCalculated.push_back(std::move(metric));
    }
    m_preForm = {};
    emit changed();
}

void CustomScriptEditorState::cancelPreCalculatedVariable()
{
    m_preForm = {};
    emit changed();
}

void CustomScriptEditorState::removePreCalculatedVariable(int index)
{
    if (index < 0 || index >= static_cast<int>(m_preCalculated.size()))
        return;
    // The used metrics need no update here, because parseVariables does not read this list.
    m_preCalculated.erase(m_preCalculated.begin() + index);
    emit changed();
}

} // namespace tavrolo::custom_scripting
