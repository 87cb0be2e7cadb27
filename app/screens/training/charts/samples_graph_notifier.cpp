/*
 * Finds which variables a graph can offer and keeps the user's choice among them. The hidden keys
 * and axis sides are stored apart from the variable list, so hiding a variable loses neither its
 * place nor its side. Initializing starts all three afresh.
 */
#include "screens/training/charts/samples_graph_notifier.h"

#include <algorithm>

namespace tavrolo::training_charts {

QStringList samplesGraphVariables(std::span<const ChartRow> rows)
{
    QStringList keys;
    for (const ChartVariable variable : chartVariables) {
        const bool hasValue = std::ranges::any_of(
            rows, [variable](const ChartRow &row) { return row.value(variable).has_value(); });
        if (hasValue) {
            keys.append(chartVariableKey(variable));
        }
    }
    return keys;
}

QStringList TrainingSessionSamplesGraphNotifier::shownVariables() const
{
    QStringList shown;
    // Walking the full list keeps its order, however the keys were hidden. A hidden key that is
    // not in the list has no effect.
    for (const QString &key : m_variables) {
        if (!m_hiddenVariables.contains(key)) {
            shown.append(key);
        }
    }
    return shown;
}

void TrainingSessionSamplesGraphNotifier::initializeVariables(const QStringList &variables)
{
    m_variables = variables;
    m_hiddenVariables = {};
    m_axisSides = {};
    for (const QString &key : variables) {
        m_axisSides.insert(key, widget_spec::YAxisSide::Left);
    }
    emit changed();
}

void TrainingSessionSamplesGraphNotifier::toggleVariable(const QString &key)
{
    QStringList hidden = m_hiddenVariables;
    // removeOne returns false when the key was not hidden, which is the case where it has to be
    // added.
    if (!hidden.removeOne(key)) {
        hidden.append(key);
    }
    m_hiddenVariables = std::move(hidden);
    emit changed();
}

void TrainingSessionSamplesGraphNotifier::setVariableAxisSide(const QString &key,
                                                              widget_spec::YAxisSide side)
{
    auto sides = m_axisSides;
    // Replaces the side the key had; the key is not checked against the variables.
    sides.insert(key, side);
    m_axisSides = std::move(sides);
    emit changed();
}

} // namespace tavrolo::training_charts
