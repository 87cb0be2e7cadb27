#pragma once

#include "data/database/database_fwd.h"
#include "data/search/tag_matches.h"
#include "features/search/models/search_models.h"
#include "runtime/runtime_fwd.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::dashboard {
class AbstractDashboardRepository;
}

namespace tavrolo::planning {
class AbstractPlannedTrainingSessionRepository;
class AbstractTrainingSessionTemplateRepository;
} // namespace tavrolo::planning

namespace tavrolo::global_search {

/// The repositories the widget, template and planned-session domains read; a missing one
/// empties its domain.
struct SearchRepositories
{
    std::shared_ptr<dashboard::AbstractDashboardRepository> dashboards{};
    std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates{};
    std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions{};

    /// Those of the registry; unregistered ones stay none.
    [[nodiscard]] static SearchRepositories registered(runtime::ServiceRegistry &registry);
};

/// The user's own items of six domains found by one line of text. Reads only, afresh each call.
class TavroloSearchQuery
{
public:
    /// An entry per searched domain in the fixed domain order, each without repeated hits. A
    /// null query matches everything; "" gives the one pattern "%%". With `includeTags` the
    /// tags matching the text widen the training, sleep and activity domains. The sleep and
    /// activity entries join both providers' hits newest first before the page is cut. A
    /// failing training, sleep or activity query is logged and rethrown; a failing widget,
    /// template or planned-session step is logged and empties only its entry.
    static QCoro::Task<SearchResultSet> search(std::shared_ptr<database::TavroloDatabase> database,
                                               SearchRepositories repositories,
                                               SearchOptions options,
                                               std::optional<QString> query);

    /// The same over the repositories registered in `registry`.
    static QCoro::Task<SearchResultSet> search(std::shared_ptr<database::TavroloDatabase> database,
                                               runtime::ServiceRegistry &registry,
                                               SearchOptions options,
                                               std::optional<QString> query);

    /// The tag assignments matching any pattern; a failure is logged and answers none.
    static QCoro::Task<std::vector<search::TagMatch>>
    queryTags(std::shared_ptr<database::TavroloDatabase> database, QStringList patterns);
};

} // namespace tavrolo::global_search
