/*
 * Decides by session id whether a chart joins the page's shared sync service, and builds the chart
 * ids, such as "training_elevation_42" for kind "elevation" and session "42".
 */
#include "screens/training/details_view/session_chart_sync.h"

#include "features/training/model/training_session.h"

namespace tavrolo::training_details_view {

std::shared_ptr<training_providers::TrainingChartsSyncService>
resolveSync(const std::shared_ptr<training_providers::TrainingChartsSyncService> &service,
            const QString &sessionTag,
            const training::TrainingSession &session)
{
    return session.id() == sessionTag ? service : nullptr;
}

QString syncChartIdPrefix(const QString &sessionId, const QString &kind)
{
    return QStringLiteral("training_") + kind + u'_' + sessionId;
}

} // namespace tavrolo::training_details_view
