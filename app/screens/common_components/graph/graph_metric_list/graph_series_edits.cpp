/*
 * Builds changed copies of series and series lists, so callers keep the old value and get the new
 * one back. The child edits run through one helper that hands the copied parent's children to a
 * lambda, and an index out of range yields an unchanged copy. The list functions match series by
 * key, while seriesRowIds gives rows an id that still works when keys are empty or repeated. No
 * state is shared between calls.
 */
#include "screens/common_components/graph/graph_metric_list/graph_series_edits.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

namespace tavrolo::graph {

namespace child_edits {

namespace {

// Runs the edit on the children of the copy that copyWith makes. The parent is const and stays as
// it was, so an edit that does nothing gives back an equal copy.
template<typename Edit>
TavroloVariable withChildren(const TavroloVariable &parent, Edit &&edit)
{
    return parent.copyWith([&](TavroloVariable &next) { edit(next.children); });
}

} // namespace

TavroloVariable
replace(const TavroloVariable &parent, std::size_t index, const TavroloVariable &child)
{
    return withChildren(parent, [&](auto &children) {
        if (index < children.size())
            children[index] = child;
    });
}

TavroloVariable remove(const TavroloVariable &parent, std::size_t index)
{
    return withChildren(parent, [&](auto &children) {
        if (index < children.size())
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
    });
}

TavroloVariable
duplicate(const TavroloVariable &parent, const TavroloVariable &copy, QString key, ArgbColor color)
{
    return withChildren(parent, [&](auto &children) {
        auto appended = copy;
        appended.key = std::move(key);
        // The size is read before push_back, so a parent with two children gives the copy position
        // 2.
        appended.position = static_cast<int>(children.size());
        appended.color = color;
        children.push_back(std::move(appended));
    });
}

TavroloVariable moveUp(const TavroloVariable &parent, std::size_t index)
{
    if (index == 0 || index >= parent.children.size())
        return parent;
    // Moving up is the upper neighbour moving down: index 2 becomes moveDown(1), which swaps 1 and
    // 2. The guard above keeps 0 - 1 from wrapping round in the unsigned index.
    return moveDown(parent, index - 1);
}

TavroloVariable moveDown(const TavroloVariable &parent, std::size_t index)
{
    return withChildren(parent, [&](auto &children) {
        // Adding to the index instead of taking one from the size keeps an empty list from
        // wrapping round to a huge bound.
        if (index + 1 >= children.size())
            return;
        std::swap(children[index], children[index + 1]);
        // The swap carried the old positions along, so both are set again to the places the
        // children now hold.
        children[index].position = static_cast<int>(index);
        children[index + 1].position = static_cast<int>(index + 1);
    });
}

TavroloVariable clearTimeRange(const TavroloVariable &parent, std::size_t index)
{
    return withChildren(parent, [&](auto &children) {
        if (index < children.size())
            children[index].timeRange.reset();
    });
}

std::optional<TavroloVariable> add(const TavroloVariable &parent, QString key, ArgbColor color)
{
    if (!canAddChild(parent))
        return std::nullopt;
    TavroloVariable child;
    child.key = std::move(key);
    child.color = color;
    child.type = GraphType::Line;
    child.calculationType = parent.calculationType;
    child.position = static_cast<int>(parent.children.size());
    child.showAverage = true;
    child.showMin = true;
    child.showMax = true;
    return withChildren(parent, [&](auto &children) { children.push_back(std::move(child)); });
}

} // namespace child_edits

// Keys "a", "", "a" give the ids "a", "#1", "#2": the first holder of a key keeps it and later
// repeats take their place number.
std::vector<QString> seriesRowIds(const std::vector<TavroloVariable> &series)
{
    std::vector<QString> ids;
    ids.reserve(series.size());
    QSet<QString> seen;
    for (std::size_t i = 0; i < series.size(); ++i) {
        QString id = series[i].key;
        if (id.isEmpty() || seen.contains(id))
            id = QStringLiteral("#") + QString::number(i);
        seen.insert(id);
        ids.push_back(std::move(id));
    }
    return ids;
}

QString newSeriesKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

VariableSelectorLayoutType listLayoutType(std::optional<int> width)
{
    // Without a width the first test succeeds before the width is read; 899 is compact and 599
    // mobile.
    if (!width || *width >= 900)
        return VariableSelectorLayoutType::Desktop;
    return *width >= 600 ? VariableSelectorLayoutType::Compact : VariableSelectorLayoutType::Mobile;
}

metric_query::Rows
rowsForMetric(const std::vector<chart_core::TavroloVariableWithData> &variablesWithData,
              const QString &metric)
{
    const auto found =
        std::find_if(variablesWithData.begin(), variablesWithData.end(), [&](const auto &entry) {
            return entry.variable.metric == metric;
        });
    if (found == variablesWithData.end())
        return {};
    return found->data;
}

std::vector<TavroloVariable> replaceByKey(const std::vector<TavroloVariable> &variables,
                                          const TavroloVariable &changed)
{
    auto next = variables;
    for (auto &variable : next) {
        if (variable.key == changed.key)
            variable = changed;
    }
    return next;
}

std::vector<TavroloVariable> removeByKey(const std::vector<TavroloVariable> &variables,
                                         const QString &key)
{
    std::vector<TavroloVariable> next;
    next.reserve(variables.size());
    std::copy_if(variables.begin(), variables.end(), std::back_inserter(next), [&](const auto &v) {
        return v.key != key;
    });
    return next;
}

std::vector<TavroloVariable> otherVariables(const std::vector<TavroloVariable> &variables,
                                            const QString &key)
{
    return removeByKey(variables, key);
}

} // namespace tavrolo::graph
