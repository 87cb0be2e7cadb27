#include "features/training/data/entity/session_lap_entity.h"

#include "features/training/data/entity/session_entity.h"
#include "features/training/model/lap.h"

namespace tavrolo::training {

database::SessionLap fromModelLap(const QString &sessionId, const Lap &lap)
{
    const LapFields &l = lap.fields();
    database::SessionLap row;
    row.id = l.id;
    row.sessionId = sessionId;
    row.subSessionId = l.subSessionId;
    row.startTime = l.startTime;
    row.endTime = l.endTime;
    row.type = l.type.toLower();
    row.notes = l.notes;
    row.triggerMethod = l.triggerMethod;
    row.durationSeconds = wholeSeconds(l.duration);
    row.caloriesTotal = l.caloriesTotal;
    row.cadenceAverage = l.cadenceAverage;
    row.totalDistance = l.totalDistance;
    row.paceAverage = l.paceAverage;
    row.altitudeAverage = l.altitudeAverage;
    row.altitudeMax = l.altitudeMax;
    row.altitudeMin = l.altitudeMin;
    row.ascentTotal = l.ascentTotal;
    row.descentTotal = l.descentTotal;
    row.cadenceMax = l.cadenceMax;
    row.speedMax = l.speedMax;
    row.speedAvg = l.speedAvg;
    row.powerAverage = l.powerAverage;
    row.powerMax = l.powerMax;
    row.stepsTotal = l.stepsTotal;
    row.stridesTotal = l.stridesTotal;
    row.strideLengthAverage = l.strideLengthAverage;
    row.hrAverage = l.hrAverage;
    row.hrMax = l.hrMax;
    return row;
}

} // namespace tavrolo::training
