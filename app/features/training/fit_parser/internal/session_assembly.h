#pragma once

#include "features/training/model/device.h"
#include "features/training/model/lap.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::fit_parser {

struct SessionContext
{
    QString id;
    QString integration;
    training::Device device;
    /// The FIT sport number of each sub-session's message, in sub-session order.
    std::vector<std::optional<std::int64_t>> subSessionSports;
};

/// Gives every sub-session its laps and the values it lacks, and builds the session from
/// them. `parsed` holds at least one sub-session; `laps` carry their samples. None when
/// stacked sub-sessions would share out the laps far more often than a recording needs.
[[nodiscard]] std::optional<training::TrainingSession>
assembleSession(const SessionContext &context,
                const std::vector<training::TrainingSubSession> &parsed,
                const std::vector<training::Lap> &laps);

} // namespace tavrolo::fit_parser
