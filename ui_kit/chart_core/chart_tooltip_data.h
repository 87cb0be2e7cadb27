#pragma once

#include "core/widget_spec/argb_color.h"
#include "ui_kit/kit_core/icon_glyph.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::chart_core {

enum class ChartTooltipCardStyle { Standard, PlainText };

/// One row of a tooltip card.
struct ChartTooltipEntry
{
    QString label{};
    QString value{};
    widget_spec::ArgbColor color{};
    /// A square in the entry's colour stands in when absent.
    std::optional<kit_core::IconGlyph> icon{};
    /// The upper value of a range series, shown after the value behind a slash.
    std::optional<QString> secondaryValue{};

    bool operator==(const ChartTooltipEntry &) const = default;
};

struct ChartTooltipTag
{
    QString label{};
    widget_spec::ArgbColor color{};

    bool operator==(const ChartTooltipTag &) const = default;
};

struct ChartTooltipFooter
{
    QString text{};
    widget_spec::ArgbColor color{};
    std::optional<kit_core::IconGlyph> icon{};

    bool operator==(const ChartTooltipFooter &) const = default;
};

/// The content of the hover card at the hovered x.
struct ChartTooltipData
{
    /// The hovered x as text.
    std::optional<QString> title{};
    std::vector<ChartTooltipEntry> entries{};
    std::vector<ChartTooltipTag> tags{};
    ChartTooltipCardStyle cardStyle = ChartTooltipCardStyle::Standard;
    std::optional<ChartTooltipFooter> footer{};

    /// Nothing to show: an empty tooltip draws no card.
    [[nodiscard]] bool isEmpty() const
    {
        return (!title || title->isEmpty()) && entries.empty() && tags.empty() && !footer;
    }

    bool operator==(const ChartTooltipData &) const = default;
};

} // namespace tavrolo::chart_core
