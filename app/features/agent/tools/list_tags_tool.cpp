/*
 * Reads the tag catalogue through the repository and answers with a JSON array ordered by display
 * name; a failure on the way is logged and then rethrown to the caller.
 */
#include "features/agent/tools/tag_tool_frame.h"
#include "features/agent/tools/tag_tools.h"
#include "features/tags/data/tag_repository.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <algorithm>

namespace tavrolo::agent_tools {

QCoro::Task<ToolMap> listTagsTool(runtime::ServiceRegistry &registry, ToolMap /*arguments*/)
{
    try {
        const auto repository = registry.find<tags::AbstractTagRepository>();
        std::vector<database::AbstractTag> catalogue = co_await repository->getAbstractTags();
        // Comparing lower-cased names puts "easy" before "Race"; names that differ only in case
        // keep the repository's order, because the sort is stable.
        std::ranges::stable_sort(catalogue, [](const auto &left, const auto &right) {
            return displayNameOf(left).toLower() < displayNameOf(right).toLower();
        });
        // Starting from an explicit array makes an empty catalogue answer [] and not null.
        ToolMap listing = ToolMap::array();
        for (const database::AbstractTag &tag : catalogue)
            listing.push_back({{"tagId", tag.id.toStdString()},
                               {"id", tag.id.toStdString()},
                               {"name", displayNameOf(tag).toStdString()}});
        co_return listing;
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error getting user tags"),
                                   runtime::errorMessage());
        throw;
    }
}

} // namespace tavrolo::agent_tools
