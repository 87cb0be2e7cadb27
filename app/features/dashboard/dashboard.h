#pragma once

#include "common/capped_json_parse.h"
#include "common/date_time.h"
#include "common/result.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrolo::dashboard {

enum class DashboardLayoutType { Grid, Lane };

/// The bounds of a dashboard's JSON read from a file, a paste or a stored row: each widget as
/// deep as a widget's own import accepts, within the dashboard's two levels around it. The
/// widgets' readers recurse.
inline constexpr common::JsonCaps dashboardJsonCaps{.maxBytes = std::size_t{64} << 20,
                                                    .maxDepth = common::JsonCaps{}.maxDepth + 2};

/// "grid" or "lane": the form in maps and stored rows.
[[nodiscard]] QString layoutTypeName(DashboardLayoutType type);
/// "lane" (exactly) is the lane layout; every other text, the grid.
[[nodiscard]] DashboardLayoutType layoutTypeFromName(const QString &name);

/// Why a dashboard could not be read from its map form.
struct DashboardReadError
{
    enum class Kind {
        /// A value of the wrong JSON type.
        WrongType,
        /// A value of the right type that does not parse, or a widget that is not version 2.
        BadFormat,
    };

    Kind kind = Kind::WrongType;
    /// The offending key, e.g. "isPublic" or "widgets[1]".
    QString key{};
    QString message{};

    bool operator==(const DashboardReadError &) const = default;
};

/// A named, ordered collection of widgets shown on the home page in one of two layouts.
struct Dashboard
{
    QString name{};
    QString id{};
    DashboardLayoutType layoutType = DashboardLayoutType::Grid;
    std::vector<widget_spec::TavroloWidgetSpecV2> widgets{};
    bool isPublic = false;
    std::optional<QString> fileVersion{};
    std::optional<common::DateTime> updatedAt{};
    std::optional<common::DateTime> createdAt{};

    /// A missing or null key takes its default; a value of another JSON type, a bad time or a
    /// widget whose "version" is not the number 2 rejects the whole dashboard.
    [[nodiscard]] static common::Result<Dashboard, DashboardReadError>
    fromMap(const nlohmann::ordered_json &map);
    /// "name", "id", "layoutType", "widgets", "isPublic", then the present version stamps.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    /// The compact JSON text of toMap().
    [[nodiscard]] QString toJson() const;

    /// The version stamps, id, layout and public flag are always carried over.
    [[nodiscard]] Dashboard
    copyWith(std::optional<QString> newName,
             std::optional<std::vector<widget_spec::TavroloWidgetSpecV2>> newWidgets = {}) const;

    [[nodiscard]] QString toString() const;

    bool operator==(const Dashboard &) const = default;
};

/// The JSON array of the widgets' maps, in order.
[[nodiscard]] nlohmann::ordered_json
widgetsToJson(const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets);

std::size_t qHash(const Dashboard &dashboard, std::size_t seed = 0);

} // namespace tavrolo::dashboard
