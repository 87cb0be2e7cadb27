#pragma once

#include "navigation/command.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>

#include <nlohmann/json.hpp>

class QWidget;

namespace tavrolo::navigation {

/// A result map of the generic search as a command's texts, icon and tags.
struct SearchHitView
{
    QString name;
    std::vector<QString> secondaryWidgets;
    std::vector<CommandTag> tags;
    char32_t icon = 0;
    /// What its details need: the session id; the night's id, source and date text; the
    /// day's ISO date, source and date text.
    QStringList openArguments;
    const char *entryPoint = nullptr;
};

/// Unknown result types give an empty name and no entry point.
[[nodiscard]] SearchHitView searchHitView(const nlohmann::ordered_json &result);

/// The hit as a palette command that opens its details; the palette has closed by then, so it
/// takes no back step of its own.
[[nodiscard]] CommandRef commandFromSearchResult(const nlohmann::ordered_json &result,
                                                 QPointer<QWidget> context,
                                                 runtime::ServiceRegistry &registry);

} // namespace tavrolo::navigation
