#pragma once

#include "core/widget_spec/attempt_to_parse_enum.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "core/widget_spec/tavrolo_widget_dimensions.h"
#include "core/widget_spec/widget_content.h"
#include "core/widget_spec/widget_data.h"
#include "core/widget_spec/widget_layout.h"
#include "core/widget_spec/widget_presentation.h"
#include "core/widget_spec/widget_view.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tavrolo::widget_spec {

enum class WidgetKind { Visualization, Content };

template<>
struct EnumInfo<WidgetKind> : EnumNames<"WidgetKind", "visualization", "content">
{};

/// One dashboard widget, version 2 of its JSON form: the form widgets are stored, exported,
/// imported, edited and generated in.
class TavroloWidgetSpecV2 final
{
public:
    static constexpr int version = 2;

    TavroloWidgetSpecV2() = default;
    TavroloWidgetSpecV2(QString id,
                        QString title,
                        WidgetKind kind,
                        WidgetLayout layout,
                        WidgetData data,
                        WidgetPresentation presentation,
                        TavroloTimeRange timeRange,
                        std::optional<WidgetContent> content = std::nullopt,
                        std::vector<TavroloFilter> filters = {});

    /// Does not look at "version". A missing or null key takes its default ("data" static
    /// content, "presentation" the note); a value of another JSON type, a bad data source or
    /// presentation, more than maxFilterCount filters and errors of the nested readers fail
    /// naming the key path.
    [[nodiscard]] static ReadResult<TavroloWidgetSpecV2> fromMap(const Json &map);
    /// "version" (always 2), "id", "title", "kind", "layout", "data", "presentation",
    /// "content" (when present), "timeRange", "filters".
    [[nodiscard]] Json toMap() const;

    [[nodiscard]] static TavroloWidgetDimensions getDefaultDimensions(WidgetView view)
    {
        return defaultWidgetDimensions(view);
    }

    [[nodiscard]] const QString &id() const { return m_id; }

    [[nodiscard]] const QString &title() const { return m_title; }

    [[nodiscard]] WidgetKind kind() const { return m_kind; }

    [[nodiscard]] const WidgetLayout &layout() const { return m_layout; }

    [[nodiscard]] const WidgetData &data() const { return m_data; }

    [[nodiscard]] const WidgetPresentation &presentation() const { return m_presentation; }

    [[nodiscard]] const std::optional<WidgetContent> &content() const { return m_content; }

    [[nodiscard]] const TavroloTimeRange &timeRange() const { return m_timeRange; }

    [[nodiscard]] const std::vector<TavroloFilter> &filters() const { return m_filters; }

    [[nodiscard]] WidgetView view() const { return m_presentation.view(); }

    /// The fields a copy may replace; a field left empty keeps its value. The kind cannot be
    /// changed and a present content cannot be removed by copying.
    struct Changes
    {
        std::optional<QString> id{};
        std::optional<QString> title{};
        std::optional<WidgetLayout> layout{};
        std::optional<WidgetData> data{};
        std::optional<WidgetPresentation> presentation{};
        std::optional<WidgetContent> content{};
        std::optional<TavroloTimeRange> timeRange{};
        std::optional<std::vector<TavroloFilter>> filters{};
    };

    [[nodiscard]] TavroloWidgetSpecV2 copyWith(Changes changes) const;

    /// A copy whose layout is changed by change (a function taking WidgetLayout &).
    template<typename Change>
    [[nodiscard]] TavroloWidgetSpecV2 copyWithLayout(Change &&change) const
    {
        TavroloWidgetSpecV2 copy = *this;
        change(copy.m_layout);
        return copy;
    }

    /// "TavroloWidgetSpecV2(id: …, title: …, view: WidgetView.chart)".
    [[nodiscard]] QString toString() const;

    /// Every field but the version; filters in order.
    bool operator==(const TavroloWidgetSpecV2 &) const = default;

private:
    QString m_id{};
    QString m_title{};
    WidgetKind m_kind = WidgetKind::Visualization;
    WidgetLayout m_layout{};
    WidgetData m_data{};
    WidgetPresentation m_presentation{};
    std::optional<WidgetContent> m_content{};
    TavroloTimeRange m_timeRange{};
    std::vector<TavroloFilter> m_filters{};
};

std::size_t qHash(const TavroloWidgetSpecV2 &spec, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
