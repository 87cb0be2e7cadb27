#pragma once

#include "common/result.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QString>

namespace tavrolo::dashboard {

/// Why one widget's map form was refused.
struct WidgetPayloadError
{
    enum class Kind {
        NotAMap,
        /// "version" is missing or not the number 2.
        WrongVersion,
        /// The definition reader refused it; key names the path inside the widget.
        BadDefinition,
    };

    Kind kind = Kind::NotAMap;
    QString key{};
    QString message{};

    bool operator==(const WidgetPayloadError &) const = default;
};

inline constexpr const char *invalidWidgetPayload = "Invalid widget payload";
inline constexpr const char *unsupportedWidgetVersion =
    "Unsupported widget schema version. Expected TavroloWidgetSpecV2 with version: 2.";

/// The one reader of a widget given as JSON (stored dashboards, imports, pasted and generated
/// widgets): a map whose "version" is the number 2 (2.0 counts, the text "2" does not), read by
/// TavroloWidgetSpecV2::fromMap.
[[nodiscard]] common::Result<widget_spec::TavroloWidgetSpecV2, WidgetPayloadError>
readWidgetPayload(const nlohmann::ordered_json &payload);

} // namespace tavrolo::dashboard
