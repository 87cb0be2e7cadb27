#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "features/training/model/training_session.h"
#include "shell/window_arguments.h"

#include <QDate>
#include <QString>

#include <optional>
#include <variant>

namespace tavrolo::shell {

/// What a secondary window with an id shows.
struct SubWindowChoice
{
    enum class Route {
        /// No window arguments at all.
        MissingArguments,
        /// The detail of one item, after the window's database is registered.
        Detail,
        /// The view registered under the window's id.
        Registered,
    };
    Route route = Route::MissingArguments;
    metric_query::DomainType domain = metric_query::DomainType::Training;
    /// "data" when it is present and not null.
    std::optional<nlohmann::ordered_json> data;
    /// "header" when it is text.
    std::optional<QString> header;
};

/// Detail windows need both "domainType" and "id"; an unknown domain text shows a training
/// session.
[[nodiscard]] SubWindowChoice chooseSubWindow(const WindowArguments &window);

/// "header", else "Tavrolo Window".
[[nodiscard]] QString subWindowTitle(const std::optional<QString> &header);

/// A detail window's body once its database is there: a centred text, a training session or
/// the activity of a day.
using SubWindowBody = std::variant<QString, training::TrainingSession, QDate>;

/// Data that cannot be read gives "Error: " and the reason.
[[nodiscard]] SubWindowBody subWindowBody(metric_query::DomainType domain,
                                          const std::optional<nlohmann::ordered_json> &data);

} // namespace tavrolo::shell
