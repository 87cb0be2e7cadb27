/*
 * Keeps the state of the multi-session comparison graph and turns session maps into line series.
 * Each change, whether new sessions, a script update or a chart choice, ends in
 * generateAndSetChartSeries, which starts a numbered coroutine that reads the state, waits for the
 * script variables and publishes its series only if no newer generation has begun. Data and script
 * changes first pass through processDataAfterScriptUpdate, whose steps depend on one another and
 * must keep their order. Listeners learn of new series through the changed signal on the next
 * event loop turn. Callbacks and coroutines hold a QPointer and check the disposed flag, so late
 * results are dropped.
 */
#include "screens/training/charts/training_multi_session_graph_provider.h"

#include "common/json_member.h"
#include "core/scripting/custom_script_evaluator.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace tavrolo::training_charts {

namespace {

using Json = nlohmann::ordered_json;

// Seeds each provider's own colour map. The number of entries also matters: the palette index of a
// new script variable is computed from the map's size.
const QHash<QString, QColor> &standardVariableColors()
{
    static const QHash<QString, QColor> colors = {
        {QStringLiteral("hr"), QColor::fromRgba(0xFFB91C1C)},
        {QStringLiteral("speed"), QColor::fromRgba(0xFF1D4ED8)},
        {QStringLiteral("pace"), QColor::fromRgba(0xFF6D28D9)},
        {QStringLiteral("power"), QColor::fromRgba(0xFFBE185D)},
        {QStringLiteral("cadence"), QColor::fromRgba(0xFF0369A1)},
        {QStringLiteral("distance"), QColor::fromRgba(0xFF7E22CE)},
        {QStringLiteral("altitude"), QColor::fromRgba(0xFF334155)},
    };
    return colors;
}

// Given to a variable that is neither in the standard map nor has received a palette colour.
const QColor averageFallbackColor = QColor::fromRgba(0xFF9E9E9E);

// Only a string id counts; a numeric one gives nothing. A session without an id is left out of the
// id comparison and takes its colour from the palette by position.
std::optional<QString> textId(const Json &session)
{
    if (!session.is_object())
        return std::nullopt;
    const auto *it = common::jsonMember(session, "id");
    if (!it || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Builds a flat key such as "x.training.hr_samples" for integration "x" and variable "hr". An
// empty array counts as no samples, so such a variable gets no chip.
bool hasSamples(const Json &session, const QString &integration, const QString &variable)
{
    const QString key =
        integration + QStringLiteral(".training.") + variable + QStringLiteral("_samples");
    const auto it = session.find(key.toStdString());
    return it != session.end() && it->is_array() && !it->empty();
}

} // namespace

/// One generation's result, assembled in order: a slot is either ready or awaits a script.
struct TrainingMultiSessionGraphProvider::Generated
{
    // The name, colour and axis side are fixed when the slot is made; a script adds only the
    // points later. The position in the list decides the drawing order, however long a script
    // takes.
    struct Slot
    {
        QString variable;
        TrainingMultiSessionFlSeries series; ///< all but the points when the script is pending
        std::optional<QCoro::Task<std::vector<MultiSessionPoint>>> script;
    };

    std::vector<Slot> parts;
};

// The evaluator is looked up once, here; one registered later is not picked up. The colour map is
// a copy because script variables are added to it per provider.
TrainingMultiSessionGraphProvider::TrainingMultiSessionGraphProvider(
    runtime::ServiceRegistry &registry, QObject *parent)
    : QObject(parent)
    , m_registry(registry)
    , m_variableColors(standardVariableColors())
{
    m_data.evaluator = registry.tryFind<scripting::CustomScriptEvaluator>();
}

TrainingMultiSessionGraphProvider::~TrainingMultiSessionGraphProvider()
{
    dispose();
}

const QList<QColor> &TrainingMultiSessionGraphProvider::palette()
{
    static const QList<QColor> colors = {
        QColor::fromRgba(0xFF2196F3),
        QColor::fromRgba(0xFF4CAF50),
        QColor::fromRgba(0xFFFF9800),
        QColor::fromRgba(0xFF9C27B0),
        QColor::fromRgba(0xFFF44336),
        QColor::fromRgba(0xFF009688),
        QColor::fromRgba(0xFFE91E63),
        QColor::fromRgba(0xFF3F51B5),
        QColor::fromRgba(0xFF00BCD4),
        QColor::fromRgba(0xFF795548),
    };
    return colors;
}

// Lengths are compared first, then membership both ways, so {a, b} equals {b, a}, and {a, a, b}
// equals {a, b, b}. In initialize a mere reordering is still noticed, because the fingerprint
// follows the order of the sessions.
bool TrainingMultiSessionGraphProvider::areStringListsEqual(const QStringList &a,
                                                            const QStringList &b)
{
    if (&a == &b)
        return true;
    if (a.size() != b.size())
        return false;
    return std::all_of(a.begin(), a.end(), [&](const auto &each) { return b.contains(each); })
           && std::all_of(b.begin(), b.end(), [&](const auto &each) { return a.contains(each); });
}

// No map and an empty map are different. An invalid colour in b never matches, not even an invalid
// one in a, unless both arguments are the same object.
bool TrainingMultiSessionGraphProvider::areColorMapsEqual(const std::optional<ColorMap> &a,
                                                          const std::optional<ColorMap> &b)
{
    if (&a == &b || (!a && !b))
        return true;
    if (!a || !b || a->size() != b->size())
        return false;
    // One direction is enough: the sizes are equal and keys are unique, so if each key of a is
    // found in b, b has no others.
    for (auto it = a->begin(); it != a->end(); ++it) {
        const auto other = b->find(it.key());
        if (other == b->end() || !other->isValid() || *other != it.value())
            return false;
    }
    return true;
}

// A session "a" with three entries under "x.training.hr_samples" gives
// "a:x.training.hr_samples=3;|", and one without id or samples gives ":|". The order of sessions
// and of keys counts, as ordered_json keeps insertion order. Arrays under keys without the
// "_samples" ending are ignored.
QString TrainingMultiSessionGraphProvider::sessionDataFingerprint(const std::vector<Json> &sessions)
{
    QString fingerprint;
    for (const Json &session : sessions) {
        if (const auto id = textId(session))
            fingerprint += *id;
        fingerprint += u':';
        if (session.is_object()) {
            for (const auto &[key, value] : session.items()) {
                if (!value.is_array() || !key.ends_with("_samples"))
                    continue;
                fingerprint +=
                    QString::fromStdString(key) + u'=' + QString::number(value.size()) + u';';
            }
        }
        fingerprint += u'|';
    }
    return fingerprint;
}

void TrainingMultiSessionGraphProvider::initialize(const std::vector<Json> &sessions,
                                                   std::optional<ColorMap> sessionColors)
{
    // The former values are taken before the members are overwritten below; comparing afterwards
    // would find no change.
    const QStringList previousIds = m_lastSessionIds;
    const std::optional<ColorMap> previousColors = m_lastSessionColorMap;
    m_sessionColorMap = std::move(sessionColors);
    QStringList ids;
    for (const Json &session : sessions) {
        if (const auto id = textId(session))
            ids << *id;
    }
    const bool idsChanged = !areStringListsEqual(previousIds, ids);
    const bool colorsChanged = !areColorMapsEqual(previousColors, m_sessionColorMap);
    const QString fingerprint = sessionDataFingerprint(sessions);
    const bool fingerprintChanged = fingerprint != m_lastFingerprint;
    m_lastSessionIds = ids;
    m_lastFingerprint = fingerprint;
    m_lastSessionColorMap = m_sessionColorMap;
    const bool changed = idsChanged || colorsChanged || fingerprintChanged;
    // Copying every recorded sample is what a rebuild must not cost.
    if (!m_scriptsInitialized || changed)
        m_data.sessions = sessions;
    // The flag is set before loading because the load can emit changed synchronously. A listener
    // that calls initialize again from there takes the second branch and does not subscribe twice.
    if (!m_scriptsInitialized) {
        m_scriptsInitialized = true;
        loadInitialScriptsAndSubscribe();
    } else if (changed) {
        processDataAfterScriptUpdate();
    }
}

// Draws at once without scripts; the stored list and the stream each replace the script list and
// regenerate when they deliver. Several generations may thus start close together, and the
// generation number lets only the latest one through.
void TrainingMultiSessionGraphProvider::loadInitialScriptsAndSubscribe()
{
    updateLocalSessionScripts({});
    const auto store = m_registry.tryFind<training::AbstractCustomScriptRepository>();
    if (store) {
        runtime::fireAndForget(loadStoredScripts(), QStringLiteral("multi-session scripts"));
        // The old subscription is released before the new one is requested, so two never deliver
        // side by side.
        m_scriptsSubscription.reset();
        QPointer<TrainingMultiSessionGraphProvider> self(this);
        m_scriptsSubscription = store->watchScripts(
            [self](std::vector<training::CustomTavroloScript> scripts) {
                if (!self || self->m_isDisposed)
                    return;
                logging::getLogger().info(
                    QStringLiteral("Received updated custom scripts via stream."));
                self->updateLocalSessionScripts(scripts);
                self->processDataAfterScriptUpdate();
            },
            [self](const QString &error) {
                if (!self || self->m_isDisposed)
                    return;
                logging::getLogger().error(QStringLiteral("Error in custom scripts stream: ")
                                           + error);
                // A stream error empties the script list and redraws, instead of keeping the last
                // scripts received.
                self->updateLocalSessionScripts({});
                self->processDataAfterScriptUpdate();
            });
    }
    // Runs with or without a store, so the standard variables do not wait for scripts.
    processDataAfterScriptUpdate();
}

// Started only after loadInitialScriptsAndSubscribe has found the store, which is why the lookup
// is not checked again here.
QCoro::Task<void> TrainingMultiSessionGraphProvider::loadStoredScripts()
{
    QPointer<TrainingMultiSessionGraphProvider> self(this);
    const auto store = m_registry.tryFind<training::AbstractCustomScriptRepository>();
    std::optional<std::vector<training::CustomTavroloScript>> scripts;
    QString error;
    // A failed request surfaces as an exception at the co_await. The optional then stays unset,
    // which tells a failure from a store that holds no scripts.
    try {
        scripts = co_await store->getScripts();
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    }
    // The provider may have been destroyed while this was suspended, so the check stands before
    // any member is touched. From here on only self is used.
    if (!self || self->m_isDisposed)
        co_return;
    if (!scripts) {
        logging::getLogger().error(QStringLiteral("Error loading initial custom scripts: ")
                                   + error);
        scripts.emplace();
    }
    self->updateLocalSessionScripts(*scripts);
    self->processDataAfterScriptUpdate();
}

// Replaces the whole list and keeps session scripts only; scripts of other types never reach the
// chips or the series.
void TrainingMultiSessionGraphProvider::updateLocalSessionScripts(
    const std::vector<training::CustomTavroloScript> &scripts)
{
    m_data.sessionScripts.clear();
    std::copy_if(scripts.begin(),
                 scripts.end(),
                 std::back_inserter(m_data.sessionScripts),
                 [](const auto &script) { return script.type == training::ScriptType::Session; });
}

// The order matters. The default selection reads the available variables found first, and the
// generation reads the selection, the session colours and the timestamps, so it comes last.
void TrainingMultiSessionGraphProvider::processDataAfterScriptUpdate()
{
    updateAvailableChipVariables();
    m_data.calculateEarliestTimestamps();
    initializeSelectedVariablesIfNeeded();
    resolveSessionColors();
    generateAndSetChartSeries();
}

// Chips are the standard variables with samples in at least one session, plus the script variables
// that are selected. A script variable therefore loses its chip when deselected, while a selected
// standard variable whose samples have gone stays selected without one.
void TrainingMultiSessionGraphProvider::updateAvailableChipVariables()
{
    QStringList present;
    for (const Json &session : m_data.sessions) {
        const auto integration = MultiSessionSeriesData::integrationOf(session);
        if (!integration)
            continue;
        for (const QString &variable : multiSessionStandardVariables()) {
            if (!present.contains(variable) && hasSamples(session, *integration, variable))
                present << variable;
        }
    }
    present.sort();
    m_availableStandardVariables = present;
    QStringList chips = present;
    for (const QString &variable : std::as_const(m_selectedVariables)) {
        if (m_data.isScriptVariable(variable) && !chips.contains(variable))
            chips << variable;
    }
    chips.sort();
    m_chipVariables = chips;
    for (const QString &variable : std::as_const(m_chipVariables)) {
        // Only a variable without a side gets the default, so the user's choice survives later
        // updates.
        if (!m_axisSides.contains(variable))
            m_axisSides.insert(variable, TrainingGraphYAxisSide::Left);
        if (m_data.isScriptVariable(variable) && !m_variableColors.contains(variable)) {
            // With the 7 standard colours and 3 available variables the first script variable gets
            // palette index 7 - 3 = 4, and the next one 8 - 3 = 5. The second modulo keeps the
            // index within 0 to 9 should the difference be negative: -1 gives 9. A colour once
            // given is kept, as later passes skip variables already in the map.
            const auto size = m_variableColors.size() - m_availableStandardVariables.size();
            m_variableColors.insert(variable, palette().at(((size % 10) + 10) % 10));
        }
    }
}

void TrainingMultiSessionGraphProvider::initializeSelectedVariablesIfNeeded()
{
    // Acts on an empty selection only. toggleVariable does not come through here, so a user can
    // clear the selection, but the next data or script update selects a default again.
    if (!m_selectedVariables.isEmpty() || m_availableStandardVariables.isEmpty())
        return;
    // The first available one wins. Sessions that offer none of the three, for example only power,
    // start with nothing selected.
    for (const char *first : {"hr", "speed", "pace"}) {
        if (m_availableStandardVariables.contains(QLatin1String(first))) {
            m_selectedVariables << QString::fromLatin1(first);
            break;
        }
    }
    updateAvailableChipVariables();
}

// Builds one colour per session, index for index with the sessions, which sessionSlot relies on. A
// colour from the given map wins; otherwise the palette repeats after ten, so session index 12
// gets colour 2.
void TrainingMultiSessionGraphProvider::resolveSessionColors()
{
    m_sessionColors.clear();
    for (std::size_t i = 0; i < m_data.sessions.size(); ++i) {
        const auto id = textId(m_data.sessions[i]);
        if (id && m_sessionColorMap && m_sessionColorMap->contains(*id))
            m_sessionColors << m_sessionColorMap->value(*id);
        else
            m_sessionColors << palette().at(static_cast<qsizetype>(i % 10));
    }
}

QColor TrainingMultiSessionGraphProvider::variableColor(const QString &variable) const
{
    return m_variableColors.value(variable, averageFallbackColor);
}

void TrainingMultiSessionGraphProvider::generateAndSetChartSeries()
{
    // Raising the counter retires every generation still waiting. The number is kept in a local
    // because a listener notified below may start another generation before this one runs.
    const int generation = ++m_generation;
    bool setLoading = false;
    // The flag goes up only while the flat list is empty. A generation that is overtaken returns
    // without lowering it, but its successor found the list still empty as well and lowers it
    // instead.
    if (m_chartSeries.empty()) {
        m_isLoading = true;
        setLoading = true;
        safeNotifyListeners();
    }
    runtime::fireAndForget(runGeneration(generation, setLoading),
                           QStringLiteral("multi-session series"));
}

// Works in two passes: the first builds all slots from the current state, the second awaits the
// pending scripts in slot order. Without script variables nothing suspends, and the series are in
// place before the call returns.
QCoro::Task<void> TrainingMultiSessionGraphProvider::runGeneration(int generation, bool setLoading)
{
    // Everything is read and every script started before the first suspension; afterwards
    // only the frame's own copies are used.
    QPointer<TrainingMultiSessionGraphProvider> self(this);
    const bool byVariable = m_showMultipleGraphs;
    const QStringList variables = m_selectedVariables;
    Generated generated;
    auto sideOf = [this](const QString &variable) {
        return m_axisSides.value(variable, TrainingGraphYAxisSide::Left);
    };
    // Uses the provider's members through references, so it may be called only in the first pass,
    // before any co_await.
    auto sessionSlot = [&](std::size_t i, const QString &variable) {
        const Json &session = m_data.sessions[i];
        const QString id = MultiSessionSeriesData::sessionIdOf(session, i);
        const bool script = m_data.isScriptVariable(variable);
        Generated::Slot slot{.variable = variable,
                             .series = {.name = m_data.seriesName(session, i, variable, script),
                                        .points = {},
                                        .color = m_sessionColors.value(static_cast<qsizetype>(i)),
                                        .yAxisSide = sideOf(variable)},
                             .script = std::nullopt};
        if (script) {
            // The script is started here but not awaited. Awaiting inside the loop would let
            // sessions or choices change between two slots.
            slot.script.emplace(m_data.customScriptData(session, variable, id));
        } else if (const auto integration = MultiSessionSeriesData::integrationOf(session)) {
            slot.series.points = trainingMultiSessionFlPointsFromChartData(
                m_data.standardVariableData(session, variable, *integration, id));
        } else if (!byVariable) {
            // Logged in the flat layout only. In both layouts the slot is still added without
            // points, and the second pass drops it.
            logging::getLogger().warning(QStringLiteral("Skipping standard variable ") + variable
                                         + QStringLiteral(" for session ") + id
                                         + QStringLiteral(" due to missing integration."));
        }
        generated.parts.push_back(std::move(slot));
    };
    // Needs at least two sessions, and adds nothing when the variable has no average points. Its
    // colour belongs to the variable, whereas the session lines take the colour of their session.
    auto averageSlot = [&](const QString &variable) {
        if (!m_showAverages || m_data.sessions.size() < 2)
            return;
        auto points = trainingMultiSessionFlPointsFromChartData(m_data.averageSeriesData(variable));
        if (points.empty())
            return;
        generated.parts.push_back(
            {.variable = variable,
             .series = {.name = capitalizeSeriesText(variable) + QStringLiteral(" avg"),
                        .points = std::move(points),
                        .color = variableColor(variable),
                        .yAxisSide = sideOf(variable),
                        .lineWidth = 2.5,
                        .isAverage = true},
             .script = std::nullopt});
    };
    // For sessions A and B with hr and speed, the grouped order is hr A, hr B, hr average, speed
    // A, speed B, speed average. The flat order is A hr, A speed, B hr, B speed, then both
    // averages, which puts the averages after all session lines.
    if (byVariable) {
        for (const QString &variable : variables) {
            for (std::size_t i = 0; i < m_data.sessions.size(); ++i)
                sessionSlot(i, variable);
            averageSlot(variable);
        }
    } else {
        for (std::size_t i = 0; i < m_data.sessions.size(); ++i) {
            for (const QString &variable : variables)
                sessionSlot(i, variable);
        }
        for (const QString &variable : variables)
            averageSlot(variable);
    }

    std::vector<TrainingMultiSessionFlSeries> flat;
    std::vector<std::pair<QString, std::vector<TrainingMultiSessionFlSeries>>> grouped;
    // Groups are made up front in selection order, so a variable without any points still has an
    // empty group. The lookup below can use its result unchecked, because slots are built from
    // this same variable list.
    if (byVariable) {
        for (const QString &variable : variables)
            grouped.emplace_back(variable, std::vector<TrainingMultiSessionFlSeries>{});
    }
    // Scripts are awaited one after another, so the result keeps the slot order and not the order
    // in which they finish.
    for (auto &slot : generated.parts) {
        if (slot.script)
            slot.series.points = trainingMultiSessionFlPointsFromChartData(co_await *slot.script);
        if (slot.series.points.empty())
            continue;
        if (byVariable) {
            auto group = std::find_if(grouped.begin(), grouped.end(), [&](const auto &each) {
                return each.first == slot.variable;
            });
            group->second.push_back(std::move(slot.series));
        } else {
            flat.push_back(std::move(slot.series));
        }
    }
    // self comes first because the provider may be gone. A different number means a newer
    // generation has read later state, and publishing this one would overwrite it or show stale
    // choices.
    if (!self || self->m_isDisposed || self->m_generation != generation)
        co_return;
    // Both are assigned each time. One of them is empty, which clears the series of the layout
    // that is no longer shown.
    self->m_chartSeries = std::move(flat);
    self->m_seriesByVariable = std::move(grouped);
    if (setLoading)
        self->m_isLoading = false;
    // Deferred because a generation without scripts finishes inside the caller, for example within
    // initialize; listeners are then not called in the middle of it.
    self->schedulePostFrameNotify();
}

std::vector<TrainingMultiSessionFlSeries>
TrainingMultiSessionGraphProvider::seriesOfVariable(const QString &variable) const
{
    for (const auto &[each, series] : m_seriesByVariable) {
        if (each == variable)
            return series;
    }
    return {};
}

std::optional<double> TrainingMultiSessionGraphProvider::xOfTime(const common::DateTime &time) const
{
    // Time of day needs no session start, so the instant fills both arguments and a result exists
    // even without sessions.
    if (m_data.xAxisMode == TrainingGraphXAxisDisplayMode::TimeOfDay)
        return static_cast<double>(m_data.xValueOf(time, time));
    if (m_data.sessions.empty())
        return std::nullopt;
    const auto start = m_data.earliestTimestamps().find(
        MultiSessionSeriesData::sessionIdOf(m_data.sessions[0], 0));
    if (start == m_data.earliestTimestamps().end())
        return std::nullopt;
    return static_cast<double>(m_data.xValueOf(time, start.value()));
}

// removeOne returns false when the variable was not selected, and only then is it appended; this
// keeps each variable once and in selection order. The chips are refreshed before generating so
// that a new script variable already has its colour and side.
void TrainingMultiSessionGraphProvider::toggleVariable(const QString &variable)
{
    if (!m_selectedVariables.removeOne(variable))
        m_selectedVariables << variable;
    updateAvailableChipVariables();
    generateAndSetChartSeries();
    schedulePostFrameNotify();
}

void TrainingMultiSessionGraphProvider::setVariableAxisSide(const QString &variable,
                                                            TrainingGraphYAxisSide side)
{
    // The side is stored in each series when it is built, so a new side needs a new generation.
    m_axisSides.insert(variable, side);
    generateAndSetChartSeries();
    schedulePostFrameNotify();
}

void TrainingMultiSessionGraphProvider::setXAxisMode(TrainingGraphXAxisDisplayMode mode)
{
    // xOfTime answers under the new mode at once, while the series follow when their generation is
    // applied.
    m_data.xAxisMode = mode;
    generateAndSetChartSeries();
    schedulePostFrameNotify();
}

void TrainingMultiSessionGraphProvider::toggleShowAverages()
{
    m_showAverages = !m_showAverages;
    generateAndSetChartSeries();
    schedulePostFrameNotify();
}

void TrainingMultiSessionGraphProvider::toggleMultipleGraphs()
{
    // The flag flips at once, but the series of the new layout arrive only with the generation.
    // Until then the accessors still hold those of the former layout.
    m_showMultipleGraphs = !m_showMultipleGraphs;
    generateAndSetChartSeries();
    schedulePostFrameNotify();
}

// May be called more than once, and the destructor calls it too. The flag is set before the
// subscription is released, so a callback arriving during the release is ignored. Generations
// still waiting end at their own check.
void TrainingMultiSessionGraphProvider::dispose()
{
    m_isDisposed = true;
    m_scriptsSubscription.reset();
}

void TrainingMultiSessionGraphProvider::safeNotifyListeners()
{
    if (!m_isDisposed)
        emit changed();
}

// The timer is bound to this object, so destroying the provider cancels it; a dispose in the
// meantime is caught by safeNotifyListeners.
void TrainingMultiSessionGraphProvider::schedulePostFrameNotify()
{
    // The next turn of the event loop, after the pending paint; it asks for no repaint itself.
    QTimer::singleShot(0, this, [this] { safeNotifyListeners(); });
}

} // namespace tavrolo::training_charts
