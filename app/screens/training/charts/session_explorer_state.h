#pragma once

#include "common/date_time.h"

#include <QString>

namespace tavrolo::training_charts {

/// What the session explorer learns from a session's graph: the span its samples cover, so
/// that the explorer's hover subscriptions for that session stay within it. The explorer
/// registers it; without one the graph tells nobody.
class SessionExplorerState
{
public:
    virtual ~SessionExplorerState() = default;

    virtual void setSessionStartTime(const QString &sessionId, common::DateTime time) = 0;
    virtual void setSessionEndTime(const QString &sessionId, common::DateTime time) = 0;
};

} // namespace tavrolo::training_charts
