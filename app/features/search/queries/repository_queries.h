#pragma once

#include "features/search/models/search_models.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::dashboard {
class AbstractDashboardRepository;
}

namespace tavrolo::planning {
class AbstractPlannedTrainingSessionRepository;
class AbstractTrainingSessionTemplateRepository;
} // namespace tavrolo::planning

// The searched repositories. Each takes the raw text (none or empty keeps every item), skips
// `offset` items and keeps `limit` (all without); any failure answers an empty list.
namespace tavrolo::global_search {

class WidgetQuery
{
public:
    /// Widgets of every dashboard, in stored order, whose title or view name holds the text.
    static QCoro::Task<std::vector<SearchResult>>
    search(std::shared_ptr<dashboard::AbstractDashboardRepository> repository,
           std::optional<int> limit,
           int offset,
           std::optional<QString> query);
};

class TemplateQuery
{
public:
    /// Templates whose title, description or workout type holds the text, newest first.
    static QCoro::Task<std::vector<SearchResult>>
    search(std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> repository,
           std::optional<int> limit,
           int offset,
           std::optional<QString> query);
};

class PlannedSessionQuery
{
public:
    /// Planned sessions whose id, template id, notes or status holds the text, or whose
    /// scheduled date's ISO text holds one of its date forms; latest scheduled first. Titled by
    /// their template ("Scheduled Session" without one).
    static QCoro::Task<std::vector<SearchResult>>
    search(std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedRepository,
           std::optional<int> limit,
           int offset,
           std::optional<QString> query,
           std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templateRepository);
};

} // namespace tavrolo::global_search
