#pragma once

#include "runtime/runtime_fwd.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavrolo::agent {

class MCP;

/// What a turn tells the model about the user's stored data.
struct TurnContext
{
    /// The integrations whose tables hold rows, in the fixed integration order.
    QStringList integrations;
    /// Each integration's sorted sport types, in the order the sessions give them.
    std::vector<std::pair<QString, QStringList>> sportTypes;
};

using TurnContextSource = std::function<QCoro::Task<TurnContext>()>;

/// The context read from the stored data: the integrations of the registered relational
/// database and the answer of the registry's list_sport_types handler (none without one). A
/// read that fails fails the turn.
[[nodiscard]] TurnContextSource storedDataTurnContext(runtime::ServiceRegistry &registry,
                                                      std::shared_ptr<const MCP> mcp);

/// "{garmin: [cycling, running], polar: [running]}"; "{}" for none.
[[nodiscard]] QString
sportTypesText(const std::vector<std::pair<QString, QStringList>> &sportTypes);

} // namespace tavrolo::agent
