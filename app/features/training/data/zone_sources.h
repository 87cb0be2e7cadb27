#pragma once

#include "features/training/data/athlete_settings.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavrolo::training {

enum class ZoneType { HeartRate, Pace, Power, Cadence };

/// A stored set of zones of one type, as sessions refer to it.
struct ZoneRevision
{
    QString id;
    ZoneType zoneType = ZoneType::HeartRate;
    std::vector<HeartRateZone> heartRateZones;
    std::vector<PaceZone> paceZones;
    std::vector<PowerZone> powerZones;
    std::optional<std::int64_t> ftp;
};

/// The zone revisions, registered in the service registry when zones are stored.
class ZoneRevisionRepository
{
public:
    virtual ~ZoneRevisionRepository() = default;

    virtual QCoro::Task<std::optional<ZoneRevision>> getRevision(QString id) = 0;
};

enum class SplitType { Even, Negative, Positive };

/// How the second half of a session compares with the first.
struct SplitAnalysis
{
    SplitType splitType = SplitType::Even;
    double differencePercent = 0.0;
};

/// "even", "negative", "positive".
[[nodiscard]] QString splitTypeName(SplitType type);

/// Split analyses from the sample store, registered where they are computed.
class AbstractSplitAnalysisRepository
{
public:
    virtual ~AbstractSplitAnalysisRepository() = default;

    virtual QCoro::Task<QHash<QString, SplitAnalysis>> getSplitsForSessions(QStringList ids) = 0;
};

} // namespace tavrolo::training
