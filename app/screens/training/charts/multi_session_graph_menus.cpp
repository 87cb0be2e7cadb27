/*
 * Builds the entries of the graph's menubar and of its "More" popup from the provider's current
 * state. Both entry points use the same builders, so the two menus offer the same choices. Labels,
 * ticks and the list of variables are a snapshot taken while building, so they must be built again
 * after the provider changes. Actions work the other way: they hold a guarded pointer and read the
 * provider's state when they run.
 */
#include "screens/training/charts/multi_session_graph_menus.h"

#include "screens/training/charts/multi_value_graph_menus.h"
#include "screens/training/charts/training_multi_session_graph_provider.h"

#include <QPointer>

namespace tavrolo::training_charts {

namespace {

using Mode = TrainingGraphXAxisDisplayMode;
using Side = TrainingGraphYAxisSide;
using kit::TavroloMenuItem;

inline constexpr kit::Icon xAxisIcon{0xE1A5};
inline constexpr kit::Icon layoutIcon{0xE0E9};

/// Actions reach the provider only while it lives.
using ProviderRef = QPointer<TrainingMultiSessionGraphProvider>;

std::vector<TavroloMenuItem> modeEntries(TrainingMultiSessionGraphProvider &provider)
{
    const ProviderRef ref(&provider);
    std::vector<TavroloMenuItem> entries;
    for (const auto &[label, mode] :
         {std::pair{QStringLiteral("Time from Start"), Mode::TimeFromStart},
          std::pair{QStringLiteral("Time of Day"), Mode::TimeOfDay}}) {
        // The tick is fixed now, while the action sets an absolute mode, so choosing the ticked
        // entry again asks for the mode already set.
        entries.push_back({.label = label,
                           .action =
                               [ref, mode] {
                                   if (ref)
                                       ref->setXAxisMode(mode);
                               },
                           .checked = provider.xAxisMode() == mode});
    }
    return entries;
}

// Merges two provider settings, selection and axis side, into one choice of three. An unselected
// variable ticks "None" whatever side is stored for it, so exactly one entry is ticked.
std::vector<TavroloMenuItem> sideEntries(TrainingMultiSessionGraphProvider &provider,
                                         const QString &variable)
{
    const ProviderRef ref(&provider);
    const bool selected = provider.selectedVariables().contains(variable);
    const Side side = provider.variableAxisSides().value(variable, Side::Left);
    // Returns the action for a side. Everything is captured by value, since the action runs long
    // after this function has returned.
    auto place = [ref, variable](Side to) {
        return [ref, variable, to] {
            if (!ref)
                return;
            // Toggling flips the selection, so it is called only for a variable not yet selected;
            // without the test, moving a drawn variable from left to right would remove it. The
            // test runs at the click because the selection may have changed since the menu was
            // built.
            if (!ref->selectedVariables().contains(variable))
                ref->toggleVariable(variable);
            ref->setVariableAxisSide(variable, to);
        };
    };
    return {{.label = QStringLiteral("Left"),
             .action = place(Side::Left),
             .checked = selected && side == Side::Left},
            {.label = QStringLiteral("Right"),
             .action = place(Side::Right),
             .checked = selected && side == Side::Right},
            {.label = QStringLiteral("None"),
             .action =
                 [ref, variable] {
                     // The same guard the other way round: on an unselected variable the toggle
                     // would add it.
                     if (ref && ref->selectedVariables().contains(variable))
                         ref->toggleVariable(variable);
                 },
             .checked = !selected}};
}

/// The chips' standard variables, then every session script, so that a script can be drawn.
QStringList offeredVariables(const TrainingMultiSessionGraphProvider &provider)
{
    QStringList offered;
    // Chips that are not standard variables are passed over here; the ones that name a script come
    // in through the loop below.
    for (const QString &variable : provider.availableChipVariables()) {
        if (multiSessionStandardVariables().contains(variable))
            offered << variable;
    }
    for (const auto &script : provider.sessionScripts()) {
        // A script that shares its name with an offered variable, or with an earlier script, is
        // not listed twice.
        if (!offered.contains(script.name))
            offered << script.name;
    }
    return offered;
}

std::vector<TavroloMenuItem> variableEntries(TrainingMultiSessionGraphProvider &provider)
{
    // One disabled entry explains the empty menu when there are neither chips nor scripts.
    if (provider.availableChipVariables().isEmpty() && provider.sessionScripts().empty())
        return {{.label = QStringLiteral("No variables available"), .enabled = false}};
    std::vector<TavroloMenuItem> entries;
    for (const QString &variable : offeredVariables(provider)) {
        // Only the label is capitalised ("hr" shows as "Hr"); the submenu gets the raw name, which
        // the provider's selection and sides are keyed by.
        entries.push_back({.label = capitalizeSeriesText(variable),
                           .subItems = sideEntries(provider, variable),
                           .checked = provider.selectedVariables().contains(variable)});
    }
    return entries;
}

std::vector<TavroloMenuItem> layoutEntries(TrainingMultiSessionGraphProvider &provider)
{
    const ProviderRef ref(&provider);
    const bool multiple = provider.showMultipleGraphs();
    auto switchTo = [ref](bool wanted) {
        return [ref, wanted] {
            // The provider offers only a toggle, so the wanted layout is compared first; otherwise
            // choosing the current layout would switch away from it.
            if (ref && ref->showMultipleGraphs() != wanted)
                ref->toggleMultipleGraphs();
        };
    };
    return {
        {.label = QStringLiteral("Single Graph"), .action = switchTo(false), .checked = !multiple},
        {.label = QStringLiteral("Multiple Graphs"),
         .action = switchTo(true),
         .checked = multiple}};
}

std::vector<TavroloMenuItem> averageEntries(TrainingMultiSessionGraphProvider &provider)
{
    // An average needs at least two sessions, as averageSeriesData also demands, so the entry is
    // left out below that.
    if (provider.sessions().size() <= 1)
        return {};
    const ProviderRef ref(&provider);
    return {{.label = QStringLiteral("Show Averages"),
             .action =
                 [ref] {
                     if (ref)
                         ref->toggleShowAverages();
                 },
             .checked = provider.showAverages()}};
}

} // namespace

std::vector<kit::TavroloMenubarMenu>
multiSessionGraphMenus(TrainingMultiSessionGraphProvider &provider)
{
    // "Options" stays in the menubar with no entries when there is a single session.
    return {{QStringLiteral("X-Axis"), modeEntries(provider)},
            {QStringLiteral("Variables"), variableEntries(provider)},
            {QStringLiteral("Layout"), layoutEntries(provider)},
            {QStringLiteral("Options"), averageEntries(provider)}};
}

std::vector<kit::TavroloMenuItem>
multiSessionOverflowEntries(TrainingMultiSessionGraphProvider &provider)
{
    std::vector<TavroloMenuItem> entries = {
        {.icon = xAxisIcon, .label = QStringLiteral("X-Axis"), .subItems = modeEntries(provider)},
        {.icon = graph_icons::variables,
         .label = QStringLiteral("Variables"),
         .subItems = variableEntries(provider)},
        {.icon = layoutIcon,
         .label = QStringLiteral("Layout"),
         .subItems = layoutEntries(provider)},
    };
    // Added directly to the popup, not under a submenu, and nothing is added for a single session.
    for (auto &average : averageEntries(provider))
        entries.push_back(std::move(average));
    return entries;
}

} // namespace tavrolo::training_charts
