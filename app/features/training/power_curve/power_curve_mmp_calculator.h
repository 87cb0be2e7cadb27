#pragma once

#include "features/training/model/time_series.h"
#include "features/training/power_curve/power_curve_point.h"

#include <vector>

namespace tavrolo::training {

/// Mean-maximal power of one session: for each curve duration the best plain mean over
/// windows that are covered to 80 % and hold no pause. Negative and non-finite watts are
/// dropped. Pure, so it can run on a worker with copied arguments.
class PowerCurveMmpCalculator final
{
public:
    [[nodiscard]] static std::vector<PowerCurvePoint> calculate(const RealSeries &samples,
                                                                const QString &sessionId,
                                                                common::DateTime sessionStartAt,
                                                                const QString &sportType);
};

} // namespace tavrolo::training
