/*
 * Derives things from a series tree without changing it: the series to query, a flat list, the
 * names under which rows hold values, and a copy with new keys. The value key functions share
 * usesKey, so they agree on when a series' own key replaces its metric. Results are returned as
 * copies, independent of the tree passed in.
 */
#include "core/widget_spec/tavrolo_variable_keys.h"

#include "core/widget_spec/internal/json_values.h"

namespace tavrolo::widget_spec {

namespace {

// Entries are whole copies that keep their own children, so a grandchild appears in the list and
// again inside its ancestors' entries.
void appendTree(const TavroloVariable &variable, std::vector<TavroloVariable> &into)
{
    into.push_back(variable);
    for (const TavroloVariable &child : variable.children)
        appendTree(child, into);
}

bool usesKey(const TavroloVariable &variable, bool preferKey)
{
    return preferKey && !variable.key.isEmpty();
}

} // namespace

std::vector<TavroloVariable> queryVariables(const TavroloVariable &variable)
{
    // The type alone decides: a composite series without children gives an empty list, and
    // children of any other series are ignored.
    if (variable.isComposite())
        return variable.children;
    return {variable};
}

std::vector<TavroloVariable> flattenTree(const TavroloVariable &variable)
{
    std::vector<TavroloVariable> tree;
    appendTree(variable, tree);
    return tree;
}

QString tavroloVariableRawValueKey(const TavroloVariable &variable, bool preferKey)
{
    return usesKey(variable, preferKey) ? variable.key : variable.metric;
}

QString tavroloVariableCumulativeRawValueKey(const TavroloVariable &variable, bool preferKey)
{
    return tavroloVariableRawValueKey(variable, preferKey) + QStringLiteral(".cumulative");
}

QString tavroloVariableSeriesValueKey(const TavroloVariable &variable, bool preferKey)
{
    // No calculation is appended to a key, so in this case the raw and the series value key are
    // the same string.
    if (usesKey(variable, preferKey))
        return variable.key;
    return variable.metric + QLatin1Char('.')
           + internal::toQString(enumName(variable.calculationType));
}

TavroloVariable cloneTavroloVariableWithFreshKeys(const TavroloVariable &variable,
                                                  const std::function<QString()> &keyGenerator,
                                                  std::optional<int> position,
                                                  std::optional<ArgbColor> color)
{
    // The generator runs for this series before any child, so keys follow pre-order.
    TavroloVariable copy = variable;
    // An empty keyGenerator would throw std::bad_function_call here.
    copy.key = keyGenerator();
    copy.position = position.value_or(variable.position);
    copy.color = color.value_or(variable.color);
    // Children already copied with their old keys are replaced by clones. No colour is passed, so
    // they keep theirs, while positions 5 and 9 become 0 and 1.
    for (std::size_t i = 0; i < variable.children.size(); ++i)
        copy.children[i] =
            cloneTavroloVariableWithFreshKeys(variable.children[i], keyGenerator, int(i));
    return copy;
}

} // namespace tavrolo::widget_spec
