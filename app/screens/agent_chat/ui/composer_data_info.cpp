/*
 * Loads the two lists behind the composer's chips, one after the other in a coroutine, and logs a
 * failed read instead of passing the exception on.
 */
#include "screens/agent_chat/ui/composer_data_info.h"

#include "core/metric_query_engine/integrations_with_data.h"
#include "data/database/tavrolo_database.h"
#include "features/agent_chat/chat_sport_types.h"
#include "logging/log_manager.h"

#include <exception>

namespace tavrolo::agent_chat {

// The shared pointer is taken by value, so the coroutine itself keeps the database alive across
// its waits.
QCoro::Task<ComposerDataInfo>
loadComposerDataInfo(std::shared_ptr<database::TavroloDatabase> database, bool integrationsGiven)
{
    ComposerDataInfo info;
    try {
        if (!integrationsGiven)
            info.integrations =
                co_await metric_query_engine::cachedGetIntegrationsBasedOnDbData(*database);
        // If the first read throws, this one is skipped; if this one throws, the first list is
        // kept.
        info.sportTypes = co_await cachedGetAllSportTypes(database);
    } catch (const std::exception &error) {
        // The chips stay hidden: nothing here is worth a notice.
        logging::LogManager::instance().logger().warning(
            QStringLiteral("[AgentChatInputWidget] data info load failed: ")
            + QString::fromUtf8(error.what()));
    }
    co_return info;
}

} // namespace tavrolo::agent_chat
