#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QString>

#include <optional>

namespace tavrolo::agent {
class GeneratedWidgetValidator;
}

namespace tavrolo::home_widget_add {

/// patch over base: null values keep the base value, maps merge into maps key by key (except
/// under "timeRange", which is replaced whole), and lists, plain values and every other map
/// replace what base held. Keys only base has stay. Neither input changes.
[[nodiscard]] widget_spec::Json deepMergeWidgetMaps(const widget_spec::Json &base,
                                                    const widget_spec::Json &patch);

/// An assistant's widget merged over the edited one.
struct AiWidgetMerge
{
    /// The validator's message: the assistant can correct it and try again.
    std::optional<QString> rejection{};
    /// The merged map could not be read as a widget ("key: message").
    std::optional<QString> failure{};
    /// The merged widget; the edited one unchanged on a rejection or failure.
    widget_spec::TavroloWidgetSpecV2 widget{};
};

/// patch over current's map form, kept under current's id and version 2 whatever the patch
/// says, validated as a generated widget and read; a chart takes its query's own time range as
/// the widget's.
[[nodiscard]] AiWidgetMerge mergeWidgetFromAiJson(const widget_spec::Json &patch,
                                                  const widget_spec::TavroloWidgetSpecV2 &current,
                                                  const agent::GeneratedWidgetValidator &validator);

} // namespace tavrolo::home_widget_add
