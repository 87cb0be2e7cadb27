/*
 * Stateless calculations behind the palette: which commands stay in a list, where the selection
 * lands, and how the panel and its rows are measured. The controller uses the matching and
 * stepping functions, while the view takes its geometry, entrance and row metrics from here. Row
 * height and secondary text are derived from the same command data, so measuring and painting
 * agree.
 */
#include "navigation/command_palette_rules.h"

#include <QEasingCurve>
#include <QStringList>

#include <algorithm>
#include <array>

namespace tavrolo::navigation {

namespace {
// Commands are recognised by their exact, case-sensitive names, so renaming a refresh command
// means changing its entry here too; otherwise it stays listed while its integration is not
// connected.
struct IntegrationRefreshes
{
    const char *integration;
    // A null slot stands for a command the integration does not have.
    std::array<const char *, 2> commands;
};

// Garmin has no time-range refresh.
constexpr std::array<IntegrationRefreshes, 4> integrationRefreshes{{
    {"polar", {"Refresh Polar integration", "Refresh Polar for time range"}},
    {"oura", {"Refresh Oura integration", "Refresh Oura for time range"}},
    {"garmin", {"Refresh Garmin integration", nullptr}},
    {"intervals", {"Refresh Intervals integration", "Refresh Intervals for time range"}},
}};

// With only "oura" connected, "Refresh Oura integration" is kept because its entry is skipped,
// while "Refresh Polar for time range" is found under "polar" and reported. A name outside the
// table is never reported.
bool isRefreshOfInactive(const QString &name, const ConnectedIntegrations &connected)
{
    for (const IntegrationRefreshes &entry : integrationRefreshes) {
        if (connected.contains(QString::fromLatin1(entry.integration)))
            continue;
        for (const char *command : entry.commands) {
            if (command && name == QLatin1String(command))
                return true;
        }
    }
    return false;
}
} // namespace

std::vector<CommandRef> withoutInactiveRefreshes(const std::vector<CommandRef> &commands,
                                                 const ConnectedIntegrations &connected)
{
    std::vector<CommandRef> kept;
    std::copy_if(
        commands.begin(), commands.end(), std::back_inserter(kept), [&](const CommandRef &command) {
            return !isRefreshOfInactive(command->name, connected);
        });
    return kept;
}

// Sources {A, B} and {B, C} give A, B, C. A repeat within one source is dropped as well.
std::vector<CommandRef> mergeUniqueCommands(const std::vector<std::vector<CommandRef>> &sources)
{
    std::vector<CommandRef> merged;
    QSet<QString> keys;
    for (const auto &source : sources) {
        for (const CommandRef &command : source) {
            const QString key = commandKey(*command);
            if (keys.contains(key))
                continue;
            keys.insert(key);
            merged.push_back(command);
        }
    }
    return merged;
}

std::vector<CommandRef> commandsMatching(const std::vector<CommandRef> &commands,
                                         const QString &query)
{
    std::vector<CommandRef> matching;
    std::copy_if(commands.begin(),
                 commands.end(),
                 std::back_inserter(matching),
                 [&](const CommandRef &command) {
                     return command->name.contains(query, Qt::CaseInsensitive);
                 });
    return matching;
}

// The remainder of a negative number is not positive in C++, hence the added count: from row 0 of
// 5 with step -1, -1 + 5 gives row 4; from row 4 with step 1, 5 % 5 gives row 0.
int steppedSelection(int index, int count, int step)
{
    if (count <= 0)
        return 0;
    return ((index + step) % count + count) % count;
}

// An area of 1000 x 800 gives 640 x 480 at (180, 160). In 500 x 400 the margins decide: 420 x 160
// at (40, 120). Areas smaller than the margins give a size of 0, not a negative one.
QRect commandPalettePanelRect(QSize area)
{
    constexpr int sideMargin = 40;
    constexpr int verticalMargin = 120;
    const int width = std::max(0, std::min(commandPaletteWidth, area.width() - 2 * sideMargin));
    const int height = std::max(
        0, std::min(static_cast<int>(area.height() * 0.6), area.height() - 2 * verticalMargin));
    return {(area.width() - width) / 2, (area.height() - height) / 2, width, height};
}

// At 0.5 the cubic curve gives 0.875, so the offset is -50 * 0.125 = -6.25, and the opacity is
// 0.75.
PaletteEntrance paletteEntranceAt(double run)
{
    constexpr double slide = 50.0;
    run = std::clamp(run, 0.0, 1.0);
    return {-slide * (1.0 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(run)),
            QEasingCurve(QEasingCurve::OutQuad).valueForProgress(run)};
}

CommandRowMetrics commandRowMetrics(bool narrow)
{
    CommandRowMetrics metrics;
    if (narrow)
        metrics.minimumHeight = 44;
    return metrics;
}

// With the default metrics a title alone takes 18 + 20 = 38, raised to 44 when narrow; with a
// secondary line and chips it is 18 + 20 + 24 + 20 = 82.
int commandRowHeight(const Command &command, const CommandRowMetrics &metrics)
{
    int height = metrics.titleHeight;
    if (!commandSecondaryLine(command).isEmpty())
        height += metrics.lineGap + metrics.secondaryHeight;
    if (!command.subWidgets.empty())
        height += metrics.lineGap + metrics.chipsHeight;
    return std::max(metrics.minimumHeight, height + 2 * metrics.padding);
}

// The small texts win when both kinds are set. An empty result means that the row has no secondary
// line.
QString commandSecondaryLine(const Command &command)
{
    if (!command.secondaryWidgets.empty())
        return QStringList(command.secondaryWidgets.begin(), command.secondaryWidgets.end())
            .join(QLatin1Char(' '));
    return command.secondaryText.value_or(QString());
}

} // namespace tavrolo::navigation
