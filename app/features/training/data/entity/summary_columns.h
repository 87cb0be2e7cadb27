#pragma once

#include "features/training/data/entity/session_entity.h"

namespace tavrolo::training {

/// Copies the time span, notes and summary values that a session, a sub-session and a lap
/// store under the same column names.
template<typename Fields, typename Row>
void copySummaryColumns(const Fields &f, Row &row)
{
    row.startTime = f.startTime;
    row.endTime = f.endTime;
    row.notes = f.notes;
    row.triggerMethod = f.triggerMethod;
    row.durationSeconds = wholeSeconds(f.duration);
    row.caloriesTotal = f.caloriesTotal;
    row.totalDistance = f.totalDistance;
    row.paceAverage = f.paceAverage;
    row.altitudeAverage = f.altitudeAverage;
    row.altitudeMax = f.altitudeMax;
    row.altitudeMin = f.altitudeMin;
    row.ascentTotal = f.ascentTotal;
    row.descentTotal = f.descentTotal;
    row.cadenceAverage = f.cadenceAverage;
    row.cadenceMax = f.cadenceMax;
    row.speedMax = f.speedMax;
    row.speedAvg = f.speedAvg;
    row.powerAverage = f.powerAverage;
    row.powerMax = f.powerMax;
    row.stepsTotal = f.stepsTotal;
    row.stridesTotal = f.stridesTotal;
    row.strideLengthAverage = f.strideLengthAverage;
    row.hrAverage = f.hrAverage;
    row.hrMax = f.hrMax;
}

/// Copies the training-effect values a session and a sub-session both store.
template<typename Fields, typename Row>
void copyTrainingEffectColumns(const Fields &f, Row &row)
{
    row.exerciseLoad = f.exerciseLoad;
    row.primaryBenefit = f.primaryBenefit;
    row.anaerobicTrainingEffect = f.anaerobicTrainingEffect;
    row.aerobicTrainingEffect = f.aerobicTrainingEffect;
    row.vo2Max = f.vo2Max;
}

} // namespace tavrolo::training
