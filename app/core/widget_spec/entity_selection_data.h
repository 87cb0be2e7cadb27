#pragma once

#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrolo::widget_spec {

/// A data source of stored entities: training sessions, nights of sleep, workout templates.
struct EntitySelectionData
{
    /// The kind of entity: "trainingSessions", "sleepSessions", "templates".
    QString source{};
    /// Explicit entities; each element read becomes its text form.
    std::optional<std::vector<QString>> entityIds{};
    std::vector<TavroloFilter> filters{};
    std::optional<TavroloTimeRange> timeRange{};
    /// Free options of the consuming widget, a string-keyed map.
    std::optional<Json> options{};

    /// Fails on a field of another JSON type, more than maxFilterCount filters, and errors of
    /// the filter and time range readers.
    [[nodiscard]] static ReadResult<EntitySelectionData> fromMap(const Json &map);
    [[nodiscard]] Json toMap() const;

    template<typename Change>
    [[nodiscard]] EntitySelectionData copyWith(Change &&change) const
    {
        EntitySelectionData copy = *this;
        change(copy);
        return copy;
    }

    /// Options take part too (numbers by value, key order ignored), so an edit of the options
    /// alone is seen as a change.
    bool operator==(const EntitySelectionData &other) const;
};

std::size_t qHash(const EntitySelectionData &data, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
