#pragma once

#include "common/session_summary.h"
#include "features/training/data/entity/session_entity.h"

#include <optional>
#include <type_traits>

namespace tavrolo::training {

/// The column's value: NULL for a value that read as NULL and is still the empty value it read
/// as; a value the model can hold as absent is stored as it is.
template<typename T>
std::optional<T> storedColumn(const T &value, bool readAsNull)
{
    if (readAsNull && value == T{}) {
        return std::nullopt;
    }
    return value;
}

template<typename T>
std::optional<T> storedColumn(const std::optional<T> &value, bool)
{
    return value;
}

/// Reads a column into a model value: NULL gives the empty value and is noted in `readAsNull`,
/// or stays absent where the model can hold it so.
template<typename T>
void readColumn(const std::optional<T> &column, T &value, bool &readAsNull)
{
    value = column.value_or(T{});
    readAsNull = !column.has_value();
}

template<typename T>
void readColumn(const std::optional<T> &column, std::optional<T> &value, bool &readAsNull)
{
    value = column;
    readAsNull = false;
}

/// Copies the time span and the summary values that a session, a sub-session and a lap store
/// under the same column names; notes and trigger that read as NULL stay NULL.
template<typename Fields, typename Row>
void copySummaryColumns(const Fields &f, Row &row)
{
    row.startTime = f.startTime;
    row.endTime = f.endTime;
    row.durationSeconds = wholeSeconds(f.duration);
    common::forEachSessionSummaryPair<common::SessionSummaryValues<std::optional>,
                                      common::PlainSessionSummary>(
        [&](auto rowMember, auto fieldsMember) { row.*rowMember = f.*fieldsMember; });
    row.notes = storedColumn(f.notes, f.storedAbsence.notes);
    row.triggerMethod = storedColumn(f.triggerMethod, f.storedAbsence.triggerMethod);
}

/// Reads the summary values of a stored row; an empty column gives the empty text or zero
/// (notes and trigger note that they were empty).
template<typename Row, typename Fields>
void readSummaryColumns(const Row &row, Fields &f)
{
    common::forEachSessionSummaryPair<common::PlainSessionSummary,
                                      common::SessionSummaryValues<std::optional>>(
        [&](auto fieldsMember, auto rowMember) {
            using Value = std::remove_cvref_t<decltype(f.*fieldsMember)>;
            f.*fieldsMember = (row.*rowMember).value_or(Value{});
        });
    f.storedAbsence.notes = !row.notes.has_value();
    f.storedAbsence.triggerMethod = !row.triggerMethod.has_value();
}

/// Copies the training-effect values a session and a sub-session both store.
template<typename Fields, typename Row>
void copyTrainingEffectColumns(const Fields &f, Row &row)
{
    row.exerciseLoad = storedColumn(f.exerciseLoad, f.storedAbsence.exerciseLoad);
    row.primaryBenefit = storedColumn(f.primaryBenefit, f.storedAbsence.primaryBenefit);
    row.anaerobicTrainingEffect = f.anaerobicTrainingEffect;
    row.aerobicTrainingEffect = f.aerobicTrainingEffect;
    row.vo2Max = f.vo2Max;
}

/// Reads the load and primary benefit a session and a sub-session both store.
template<typename Row, typename Fields>
void readLoadColumns(const Row &row, Fields &f)
{
    readColumn(row.exerciseLoad, f.exerciseLoad, f.storedAbsence.exerciseLoad);
    readColumn(row.primaryBenefit, f.primaryBenefit, f.storedAbsence.primaryBenefit);
}

} // namespace tavrolo::training
