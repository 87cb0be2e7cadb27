/*
 * Answers the assistant with one stored session as a summary map. The id is checked first, then
 * the database is taken from the registry and the query's map is stripped in place before it moves
 * into the answer. A missing id or an unknown session is answered directly, while anything thrown
 * inside the try block ends in the failure answer at the bottom. The registry is held by
 * reference, so it must outlive the returned task.
 */
#include "features/agent/tools/get_training_session_tool.h"

#include "common/json_text.h"
#include "data/database/tavrolo_database.h"
#include "features/agent/tools/tool_frame.h"
#include "features/agent_chat/chat_utilities.h"
#include "features/training/data/queries/get_session_by_id_as_map.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <stdexcept>

namespace tavrolo::agent_tools {

QCoro::Task<ToolMap> getTrainingSessionTool(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    logging::getLogger().debug(
        QStringLiteral("Executing get training session by ID tool with args: ")
        + common::jsonValueText(arguments));
    QString error;
    try {
        // Arguments that are no object give the end iterator, so they count as a missing id.
        const auto id = arguments.is_object() ? arguments.find("sessionId") : arguments.end();
        // The end test must come first, since the others dereference the iterator. A text of one
        // blank, " ", passes and is looked up as it stands.
        if (id == arguments.end() || id->is_null()
            || (id->is_string() && id->get<std::string>().empty()))
            co_return failedToolResult(
                QStringLiteral("Missing or empty sessionId parameter"),
                QStringLiteral("Session ID is required to fetch training session data"));
        // A number such as 42 gets here and is answered by the catch block, not as a missing id.
        if (!id->is_string())
            throw std::invalid_argument("sessionId must be a text");
        const QString sessionId = QString::fromStdString(id->get<std::string>());
        logging::getLogger().debug(QStringLiteral("Fetching training session with ID: ")
                                   + sessionId);
        // This local pointer keeps the database alive while the query below is suspended.
        auto database = registry.tryFind<database::TavroloDatabase>();
        if (!database)
            throw std::runtime_error("the training database is not open");
        std::optional<ToolMap> session =
            co_await training::getTrainingSessionByIdAsMap({*database, registry}, sessionId);
        if (!session) {
            logging::getLogger().info(QStringLiteral("Training session with ID ") + sessionId
                                      + QStringLiteral(" not found"));
            co_return failedToolResult(
                QStringLiteral("Training session not found"),
                QStringLiteral("No training session found with the specified ID"));
        }
        // Has to run before the map is moved into the answer.
        agent_chat::removeSamplePayloadFields(*session);
        logging::getLogger().debug(
            QStringLiteral("Successfully retrieved training session with ID: ") + sessionId
            + QStringLiteral(" (samples excluded)"));
        co_return ToolMap{{"success", true},
                          {"data", std::move(*session)},
                          {"message",
                           "Training session retrieved successfully (summary data only, no "
                           "time-series samples)"}};
    } catch (...) {
        error = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error in get training session by ID tool"),
                                   error);
    }
    co_return ToolMap{{"success", false},
                      {"error", error.toStdString()},
                      {"message", "Failed to retrieve training session due to an internal error"}};
}

} // namespace tavrolo::agent_tools
