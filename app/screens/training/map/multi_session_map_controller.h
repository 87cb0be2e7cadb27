#pragma once

#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "features/training/session_routes/training_session_with_route.h"
#include "runtime/runtime_fwd.h"
#include "screens/training/map/session_map_card.h"
#include "screens/training/map/session_map_grouping.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::training_map {

/// Reads the sessions with tracks of a range; the default runs
/// session_routes::getSessionsWithRoutesForMap over the registered database.
using MapSessionQuery =
    std::function<QCoro::Task<std::vector<session_routes::TrainingSessionWithRoute>>(
        widget_spec::DateTimeRange range,
        std::vector<widget_spec::TavroloFilter> filters,
        std::optional<int> limit)>;

/// The controller of a session-map card: the card's filters, range and map options from its
/// definition, and the sessions of the newest load.
class MultiSessionMapWithQueryController final
    : public widget_controllers::AbstractTavroloWidgetController
{
    Q_OBJECT

public:
    explicit MultiSessionMapWithQueryController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                                                MapSessionQuery query = {},
                                                QObject *parent = nullptr);

    runtime::Rx<std::vector<widget_spec::TavroloFilter>> filters;
    runtime::Rx<widget_spec::DateTimeRange> dateRange;
    runtime::Rx<TrainingSessionMapConfiguration> mapConfiguration;
    runtime::Rx<MapSessions> sessions;
    runtime::Rx<bool> isLoading{true};
    runtime::Rx<bool> hasError{false};
    runtime::Rx<QString> errorMessage;

    void onInit() override;

protected:
    void applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec) override;
    QCoro::Task<void> runFetch(widget_controllers::FetchOptions options) override;

private:
    MapSessionQuery m_query;
};

/// The default query over the registry's database.
[[nodiscard]] MapSessionQuery registeredMapSessionQuery(runtime::ServiceRegistry &registry);

} // namespace tavrolo::training_map
