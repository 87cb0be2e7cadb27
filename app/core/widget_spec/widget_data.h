#pragma once

#include "core/widget_spec/entity_selection_data.h"
#include "core/widget_spec/inline_dataset_data.h"
#include "core/widget_spec/metrics_query_data.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>

#include <cstddef>
#include <variant>

namespace tavrolo::widget_spec {

/// No data: notes, Markdown and similar widgets. All instances are equal.
struct StaticContentData
{
    [[nodiscard]] Json toMap() const { return Json::object({{"type", "staticContent"}}); }

    bool operator==(const StaticContentData &) const = default;
};

/// Where a widget's data comes from, one of four kinds told apart by "type".
class WidgetData final
{
public:
    using Source =
        std::variant<StaticContentData, MetricsQueryData, EntitySelectionData, InlineDatasetData>;

    WidgetData() = default;

    template<typename Kind>

    requires std::is_constructible_v<Source, Kind>
    WidgetData(Kind source) // NOLINT(google-explicit-constructor): every kind is a data source
        : m_source(std::move(source))
    {}

    /// By "type": "metricsQuery" (also the older "analyticsQuery"), "entitySelection",
    /// "inlineDataset", "staticContent". A "type" that is not a text, or another name, fails.
    [[nodiscard]] static ReadResult<WidgetData> fromMap(const Json &map);
    [[nodiscard]] Json toMap() const;

    [[nodiscard]] const Source &source() const { return m_source; }

    /// The kind held, or nullptr.
    template<typename Kind>
    [[nodiscard]] const Kind *as() const
    {
        return std::get_if<Kind>(&m_source);
    }

    [[nodiscard]] QString toString() const;

    bool operator==(const WidgetData &) const = default;

private:
    Source m_source;
};

std::size_t qHash(const WidgetData &data, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
