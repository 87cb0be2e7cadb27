#pragma once

#include "agent_core/agent_seams.h"

namespace tavrolo::testing {

/// The catalogue's one rename that the small-model aids meet: tavrolo_query is metric_query.
class QueryToolNames final : public agent_core::ToolNames
{
public:
    QString canonical(const QString &name) const override
    {
        return name == QStringLiteral("tavrolo_query") ? QStringLiteral("metric_query") : name;
    }
};

} // namespace tavrolo::testing
