/*
 * Holds the nights, colour overrides, selection and highlight of a graph and derives the drawn
 * series from them. initialize() stores its input and goes through rebuild() when something
 * relevant differs, while hover and toggle calls alter one piece of state and go straight to
 * generateAndSetChartSeries(), reusing what the last rebuild left. Listeners get changed() without
 * arguments and read the new state through the getters.
 */
#include "features/sleep/sleep_multi_session_graph_provider.h"

namespace tavrolo::sleep {

namespace {

// Nights without an id are left out, so the list can be shorter than the sessions and its
// positions need not match theirs.
QStringList idsOf(const std::vector<metric_query::Row> &sessions)
{
    QStringList ids;
    for (const metric_query::Row &session : sessions) {
        if (auto id = sleepSessionId(session))
            ids << *id;
    }
    return ids;
}

// Order does not count: "a", "b" against "b", "a" is unchanged, while a different length is a
// change at once.
bool idsChanged(const QStringList &now, const QStringList &before)
{
    if (now.size() != before.size())
        return true;
    for (const QString &id : now) {
        if (!before.contains(id))
            return true;
    }
    for (const QString &id : before) {
        if (!now.contains(id))
            return true;
    }
    return false;
}

// No overrides and an empty map count as different. Once both maps have the same size, checking
// one direction is enough, because keys in a QHash are unique.
bool colorsChanged(const std::optional<QHash<QString, ArgbColor>> &now,
                   const std::optional<QHash<QString, ArgbColor>> &before)
{
    if (now.has_value() != before.has_value())
        return true;
    if (!now)
        return false;
    if (now->size() != before->size())
        return true;
    for (auto it = now->cbegin(); it != now->cend(); ++it) {
        const auto found = before->constFind(it.key());
        if (found == before->cend() || !(*found == it.value()))
            return true;
    }
    return false;
}

} // namespace

SleepMultiSessionGraphProvider::SleepMultiSessionGraphProvider(QObject *parent)
    : QObject(parent)
{}

void SleepMultiSessionGraphProvider::initialize(std::vector<metric_query::Row> sessions,
                                                std::optional<ColorOverrides> colorOverrides)
{
    m_sessions = std::move(sessions);
    m_colorOverrides = std::move(colorOverrides);
    const QStringList ids = idsOf(m_sessions);
    const bool changedIds = idsChanged(ids, m_lastIds);
    const bool changedColors = colorsChanged(m_colorOverrides, m_lastColors);
    m_lastIds = ids;
    m_lastColors = m_colorOverrides;
    // The first call builds even without nights or overrides, where both comparisons would find
    // nothing changed against the empty starting values.
    if (!m_initialized) {
        m_initialized = true;
        rebuild();
        emit changed();
        return;
    }
    if (changedIds || changedColors)
        rebuild();
}

void SleepMultiSessionGraphProvider::setHoveredSessionId(const std::optional<QString> &id)
{
    if (id == m_hoveredSessionId)
        return;
    m_hoveredSessionId = id;
    if (id && !idsOf(m_sessions).contains(*id))
        m_hoveredSessionId.reset();
    generateAndSetChartSeries();
    emit changed();
}

void SleepMultiSessionGraphProvider::clearHoverState()
{
    if (!m_hoveredSessionId)
        return;
    m_hoveredSessionId.reset();
    generateAndSetChartSeries();
    emit changed();
}

void SleepMultiSessionGraphProvider::toggleVariable(const QString &key)
{
    if (m_selectedVariables.contains(key))
        m_selectedVariables.removeAll(key);
    else
        m_selectedVariables << key;
    generateAndSetChartSeries();
    emit changed();
}

// The order matters: the default selection picks from the available variables, and the series
// reads the alignment points, the selection and the colours.
void SleepMultiSessionGraphProvider::rebuild()
{
    updateAvailableChipVariables();
    m_earliestTimestamps = earliestSleepSessionTimestamps(m_sessions);
    initializeSelectedVariablesIfNeeded();
    m_sessionColors = resolveSleepSessionColors(m_sessions, m_colorOverrides);
    generateAndSetChartSeries();
}

void SleepMultiSessionGraphProvider::updateAvailableChipVariables()
{
    m_availableVariables = availableSleepSessionVariables(m_sessions);
    m_chipVariables = m_availableVariables;
    // A side already held for a key is kept; only new keys start on the left.
    for (const QString &key : m_chipVariables) {
        if (!m_variableYAxisSides.contains(key))
            m_variableYAxisSides.insert(key, SleepGraphYAxisSide::Left);
    }
}

void SleepMultiSessionGraphProvider::initializeSelectedVariablesIfNeeded()
{
    // An existing selection survives a rebuild. Without one the default is hr, then hrv, then the
    // first available key, so breathing and hypnogram alone give breathing.
    if (!m_selectedVariables.isEmpty() || m_availableVariables.isEmpty())
        return;
    if (m_availableVariables.contains(QStringLiteral("hr")))
        m_selectedVariables << QStringLiteral("hr");
    else if (m_availableVariables.contains(QStringLiteral("hrv")))
        m_selectedVariables << QStringLiteral("hrv");
    else
        m_selectedVariables << m_availableVariables.constFirst();
    updateAvailableChipVariables();
}

void SleepMultiSessionGraphProvider::generateAndSetChartSeries()
{
    // With no series yet, listeners are also told before the build and then still read an empty
    // chartSeries().
    if (m_chartSeries.empty())
        emit changed();
    // Colours belong to nights by position, so the counts must agree. A night without an id can
    // join without changing the ids, leaving two colours for three nights until this line resolves
    // them again.
    if (m_sessionColors.size() != m_sessions.size())
        m_sessionColors = resolveSleepSessionColors(m_sessions, m_colorOverrides);
    m_chartSeries = buildSleepMultiSessionSeries({.nights = m_sessions,
                                                  .colors = m_sessionColors,
                                                  .selectedVariables = m_selectedVariables,
                                                  .earliestTimestamps = m_earliestTimestamps,
                                                  .yAxisSides = m_variableYAxisSides,
                                                  .hoveredSessionId = m_hoveredSessionId});
    emit changed();
}

} // namespace tavrolo::sleep
