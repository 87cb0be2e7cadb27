/*
 * Gathers what a turn tells the model about stored data: the integrations that have data, and
 * their sport types. The source handed out reads afresh on each call, asking the database for the
 * first and a tool handler for the second, and a separate function writes the sport types as text.
 */
#include "features/agent/turn_context.h"

#include "core/metric_query_engine/integrations_with_data.h"
#include "data/database/tavrolo_database.h"
#include "features/agent/mcp.h"
#include "runtime/service_registry.h"

#include <stdexcept>

namespace tavrolo::agent {

namespace {

const QString sportTypesTool = QStringLiteral("list_sport_types");

// Entries of an unexpected shape are skipped, not reported. {"a": ["running", 5], "b": []} gives
// only "a" with "running", and a failed result such as {"success": false, "error": "x"} gives
// nothing, as neither value is a list.
std::vector<std::pair<QString, QStringList>> sportTypesOf(const ToolMap &answer)
{
    std::vector<std::pair<QString, QStringList>> sportTypes;
    if (!answer.is_object())
        return sportTypes;
    for (const auto &[integration, types] : answer.items()) {
        QStringList names;
        if (types.is_array()) {
            for (const ToolMap &type : types) {
                if (type.is_string())
                    names << QString::fromStdString(type.get<std::string>());
            }
        }
        if (!names.isEmpty())
            sportTypes.emplace_back(QString::fromStdString(integration), std::move(names));
    }
    return sportTypes;
}

// The shared pointer is taken by value so the handlers' owner stays alive while the reads are
// suspended. It must not be null.
QCoro::Task<TurnContext> readStoredContext(runtime::ServiceRegistry &registry,
                                           std::shared_ptr<const MCP> mcp)
{
    const auto database = registry.tryFind<database::TavroloDatabase>();
    if (!database)
        throw std::runtime_error("The relational database is not registered");
    TurnContext context;
    context.integrations = co_await metric_query_engine::getIntegrationsBasedOnDbData(*database);
    if (const std::optional<ToolHandler> handler = mcp->getTool(sportTypesTool))
        context.sportTypes = sportTypesOf(co_await (*handler)(ToolMap::object()));
    co_return context;
}

} // namespace

TurnContextSource storedDataTurnContext(runtime::ServiceRegistry &registry,
                                        std::shared_ptr<const MCP> mcp)
{
    // A plain lambda that calls a coroutine: the pointer is copied into the coroutine's own frame,
    // so the source may be destroyed while a read is still running.
    return [&registry, mcp = std::move(mcp)]() { return readStoredContext(registry, mcp); };
}

QString sportTypesText(const std::vector<std::pair<QString, QStringList>> &sportTypes)
{
    QStringList entries;
    for (const auto &[integration, types] : sportTypes)
        entries << integration + QStringLiteral(": [") + types.join(QStringLiteral(", ")) + u']';
    return u'{' + entries.join(QStringLiteral(", ")) + u'}';
}

} // namespace tavrolo::agent
