/*
 * Answers which sport types the stored sessions hold for each integration, as an object of sorted
 * name lists. One query fetches the distinct pairs, which are grouped in memory and then written
 * out as JSON. Failures are logged and thrown on to the caller.
 */
#include "features/agent/tools/list_sport_types_tool.h"

#include "common/json_array_of.h"
#include "data/database/tavrolo_database.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavrolo::agent_tools {

namespace {

// Text is returned as it is; other column values go through the database's own conversion.
QString textOf(const database::SqlValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    return database::sqlValueText(value);
}

// Owning the pointer keeps the database alive during the query. The rows (A, run), (B, ride), (A,
// ride) give {"A": ["ride", "run"], "B": ["ride"]}.
QCoro::Task<ToolMap> sportTypesByIntegration(std::shared_ptr<database::TavroloDatabase> database)
{
    const database::ResultRows rows = co_await database->customSelect(
        QStringLiteral("SELECT DISTINCT integration, type FROM training_sessions "
                       "WHERE type IS NOT NULL AND integration IS NOT NULL"));
    std::vector<std::pair<QString, QSet<QString>>> groups;
    for (const database::ResultRow &row : rows) {
        const QString integration = textOf(row.value(QStringLiteral("integration")));
        auto group =
            std::ranges::find(groups, integration, &std::pair<QString, QSet<QString>>::first);
        if (group == groups.end()) {
            groups.emplace_back(integration, QSet<QString>{});
            group = std::prev(groups.end());
        }
        // The set merges values that differ in SQL but convert to the same text.
        group->second.insert(textOf(row.value(QStringLiteral("type"))));
    }
    // Created as an object so that no rows give {} and not null.
    ToolMap result = ToolMap::object();
    for (const auto &[integration, types] : groups) {
        // A QSet has no fixed order, so sorting is what makes the answer repeatable.
        QStringList sorted(types.begin(), types.end());
        std::ranges::sort(sorted);
        result[integration.toStdString()] =
            common::jsonArrayOf<ToolMap>(sorted, &QString::toStdString);
    }
    co_return result;
}

} // namespace

QCoro::Task<ToolMap> listSportTypesTool(runtime::ServiceRegistry &registry, ToolMap /*arguments*/)
{
    try {
        auto database = registry.tryFind<database::TavroloDatabase>();
        if (!database)
            throw std::runtime_error("the training database is not open");
        co_return co_await sportTypesByIntegration(std::move(database));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error getting user sport types by integration"),
                                   runtime::errorMessage());
        throw;
    }
}

} // namespace tavrolo::agent_tools
