#pragma once

#include "common/session_summary.h"
#include "features/training/data/entity/session_entity.h"

#include <optional>
#include <type_traits>

namespace tavrolo::training {

/// Copies the time span and the summary values that a session, a sub-session and a lap store
/// under the same column names.
template<typename Fields, typename Row>
void copySummaryColumns(const Fields &f, Row &row)
{
    row.startTime = f.startTime;
    row.endTime = f.endTime;
    row.durationSeconds = wholeSeconds(f.duration);
    common::forEachSessionSummaryPair<common::SessionSummaryValues<std::optional>,
                                      common::PlainSessionSummary>(
        [&](auto rowMember, auto fieldsMember) { row.*rowMember = f.*fieldsMember; });
}

/// Reads the summary values of a stored row; an empty column gives the empty text or zero.
template<typename Row, typename Fields>
void readSummaryColumns(const Row &row, Fields &f)
{
    common::forEachSessionSummaryPair<common::PlainSessionSummary,
                                      common::SessionSummaryValues<std::optional>>(
        [&](auto fieldsMember, auto rowMember) {
            using Value = std::remove_cvref_t<decltype(f.*fieldsMember)>;
            f.*fieldsMember = (row.*rowMember).value_or(Value{});
        });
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
