#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::shell {

/// What the command line says about the window this process shows.
struct WindowArguments
{
    bool isSecondaryWindow = false;
    /// "id" when present and not null, else "header", else none.
    std::optional<QString> windowId;
    /// The third argument's JSON object; empty in the main window.
    nlohmann::ordered_json windowArgs = nlohmann::ordered_json::object();
};

/// A process is a secondary window when one argument is exactly "multi_window"; its third
/// argument is a JSON object text. A missing, empty or non-object third argument gives
/// empty window arguments instead of failing start-up.
[[nodiscard]] WindowArguments parseWindowArguments(const QStringList &arguments);

} // namespace tavrolo::shell
