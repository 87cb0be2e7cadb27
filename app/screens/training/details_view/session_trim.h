#pragma once

#include "common/date_time.h"
#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace tavrolo::training_details_view {

/// The full range a session can be trimmed within.
struct TrimSpan
{
    common::DateTime start;
    common::DateTime end;

    /// Whole milliseconds from start to end.
    [[nodiscard]] std::int64_t totalMs() const;
    /// The time at a fraction of the span, rounded to the millisecond.
    [[nodiscard]] common::DateTime timeAt(double fraction) const;
};

/// The session's own start and end; from the earliest to the latest heart-rate sample time of
/// all laps when those leave no span.
[[nodiscard]] TrimSpan fullTrimSpan(const training::TrainingSession &session);

/// The metres covered between the two times: the distance of every leg (sub-session) inside
/// them; of a leg they cut, the whole distance of its laps inside them and the part of a lap
/// they cut through (each lap counted once, also one listed under two legs).
[[nodiscard]] double trimmedDistance(const training::TrainingSession &session,
                                     common::DateTime start,
                                     common::DateTime end);

/// Hours, minutes and seconds, two digits each at least: "01:05:09". Negative spans read as 0.
[[nodiscard]] QString formatClockDuration(std::int64_t milliseconds);

/// One line of a trim metrics row: duration " • " kilometres, whatever the athlete's unit.
[[nodiscard]] QString trimMetricsText(std::int64_t milliseconds, double meters);

/// A trimmed session that cannot overwrite the stored one: it has no samples, and the
/// overwrite would delete the stored ones.
class TrimWithoutSamplesError final : public std::runtime_error
{
public:
    TrimWithoutSamplesError();
};

/// "<id>_trimmed_<ms>": the id a cut saved beside the stored session gets.
[[nodiscard]] QString trimmedCopyId(const QString &sessionId, std::int64_t nowMs);

/// What saveTrimmedSession stored.
struct TrimSaveOutcome
{
    QString savedId;
    bool overwrote = false;
};

/// Stores the trimmed session through the registered save use case, in metric units: as a new
/// session (`saveAsNew`, sub-sessions and laps given fresh ids under the new id) beside the stored
/// one, or over the stored one with its samples required. Throws the save's error, and
/// TrimWithoutSamplesError for an overwrite without samples (nothing written).
QCoro::Task<TrimSaveOutcome> saveTrimmedSession(runtime::ServiceRegistry &registry,
                                                bool saveAsNew,
                                                training::TrainingSession trimmed);

} // namespace tavrolo::training_details_view
