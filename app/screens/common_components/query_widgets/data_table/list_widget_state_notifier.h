#pragma once

#include "common_components/widget_controllers/widget_state_notifier.h"

#ifndef Q_MOC_RUN
#include "core/metric_query/metric_value.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "features/training/session_routes/tag_model.h"
#include "runtime/service_registry.h"
#endif

#include <memory>
#include <vector>

namespace tavrolo::query_widgets {

class DataTableWithDataQueryController;

/// Same length, and each pair of rows has the same number of entries with every key of the held
/// row at an equal value in the fresh one (key order plays no part).
[[nodiscard]] bool rowsEqualEntryByEntry(const metric_query::Rows &held,
                                         const metric_query::Rows &fresh);

/// Same length and equal ids position by position: names and colours play no part.
[[nodiscard]] bool tagsHaveSameIds(const std::vector<session_routes::TagModel> &held,
                                   const std::vector<session_routes::TagModel> &fresh);

/// What a dashboard table view reads of its table controller: plain copies of the controller's
/// observables, with changed() only when one really changed (a refetch of equal rows is quiet).
class ListWidgetStateNotifier final : public widget_controllers::WidgetStateNotifier
{
    Q_OBJECT

public:
    /// The controller registered under the widget's id; throws when there is none.
    explicit ListWidgetStateNotifier(widget_spec::TavroloWidgetSpecV2 spec,
                                     runtime::ServiceRegistry &registry,
                                     QObject *parent = nullptr);
    ~ListWidgetStateNotifier() override;

    widget_controllers::MirroredField<bool> isLoading;
    widget_controllers::MirroredField<metric_query::Rows> data;
    widget_controllers::MirroredField<std::vector<session_routes::TagModel>> tags;
    widget_controllers::MirroredField<std::vector<QString>> columns;
    widget_controllers::MirroredField<bool> showTags;
    widget_controllers::MirroredField<widget_spec::DateTimeRange> timeRange;
    widget_controllers::MirroredField<std::vector<widget_spec::TavroloFilter>> filters;

    [[nodiscard]] const std::shared_ptr<DataTableWithDataQueryController> &controller() const
    {
        return m_controller;
    }

    /// Starts a fetch from the cache without waiting for it.
    void refresh();

private:
    std::shared_ptr<DataTableWithDataQueryController> m_controller;
};

} // namespace tavrolo::query_widgets
