#pragma once

#include <QString>

#include <memory>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_providers {
class TrainingChartsSyncService;
}

namespace tavrolo::training_details_view {

/// The page's hover bus for a chart of `session`: only the page's own session (its tag) is kept
/// in step; any other session's chart gets none.
[[nodiscard]] std::shared_ptr<training_providers::TrainingChartsSyncService>
resolveSync(const std::shared_ptr<training_providers::TrainingChartsSyncService> &service,
            const QString &sessionTag,
            const training::TrainingSession &session);

/// "training_" + kind + "_" + the session id: the page's charts register under ids built on it
/// ("training" for the training chart, "elevation" for the profile).
[[nodiscard]] QString syncChartIdPrefix(const QString &sessionId, const QString &kind);

} // namespace tavrolo::training_details_view
