#pragma once

#include "core/widget_spec/training_session_samples_presentation.h"
#include "features/training/data/queries/get_session_samples_by_variable.h"
#include "runtime/runtime_fwd.h"
#include "screens/home/dashboard_widget/session_samples_series.h"

#include <QHash>
#include <qcoro/qcorotask.h>

namespace tavrolo::widget_spec {
class TavroloWidgetSpecV2;
}

namespace tavrolo::home {

/// The widget's presentation, or the default one when it holds another class.
[[nodiscard]] widget_spec::TrainingSessionSamplesPresentation
sessionSamplesPresentation(const widget_spec::TavroloWidgetSpecV2 &spec);

/// One stored session to draw: its id and start.
struct SampledSession
{
    QString id;
    common::DateTime startTime;

    bool operator==(const SampledSession &) const = default;
};

/// Builds each session's points, oldest first as given, from the samples read per session id
/// (a session without samples gets empty lists). Pure: runs on the worker pool.
[[nodiscard]] std::vector<SessionSamplesSeries>
buildSessionSamplesSeries(const std::vector<SampledSession> &sessions,
                          const QHash<QString, training::VariableSamples> &samples,
                          const widget_spec::TrainingSessionSamplesPresentation &presentation);

/// The widget's sessions (its selected ids, else the 3 newest of its time range up to one day
/// past the end), oldest first, with their samples read in one call and reduced on the worker
/// pool. Failed without a registered database and on any error (logged).
QCoro::Task<SessionSamplesLoad> loadSessionSamples(runtime::ServiceRegistry &registry,
                                                   widget_spec::TavroloWidgetSpecV2 spec);

} // namespace tavrolo::home
