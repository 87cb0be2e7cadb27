/*
 * Declares the text parsers for sleep series, which gather their results in one caller-owned
 * ColumnValues, so several calls can fill the same object. The signatures differ in how time is
 * supplied: the Oura parsers accept a start that may be absent, the Garmin ones require one, and
 * the timestamp parsers take none, leaving the text as their only source of instants.
 */
#pragma once

#include "common/date_time.h"
#include "data/samplestore/wide_rows.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::samplestore::sleep_parsers {

// Each parser adds to the caller's series or throws SleepSamplesFormatException.

void parseOuraIntSeries(std::optional<double> interval,
                        const QString &name,
                        const QString &text,
                        std::optional<common::DateTime> start,
                        ColumnValues &series);
// Unlike parseOuraIntSeries this takes no interval, so a caller cannot set the spacing of the
// values.
void parseOuraMovementSeries(const QString &text,
                             std::optional<common::DateTime> start,
                             ColumnValues &series);
void parseOuraPhases(const QString &text,
                     std::optional<common::DateTime> bedtimeStart,
                     ColumnValues &series);

void parseGarminIntSeries(const QString &text,
                          const QString &name,
                          const common::DateTime &start,
                          ColumnValues &series);
void parseGarminPhases(const QString &text, const common::DateTime &start, ColumnValues &series);
void parseGarminBreathing(const QString &text, const common::DateTime &start, ColumnValues &series);

void parseTimestampIntSeries(const QString &text, const QString &label, ColumnValues &series);
void parseTimestampDoubleSeries(const QString &text, ColumnValues &series);

} // namespace tavrolo::samplestore::sleep_parsers
