#pragma once

#include <QString>

namespace tavrolo::agent_core {

// Programs for the code sandbox that answer two common requests small models fumble: each
// queries once through the sandbox's metric_query and returns the figures the run_code result
// interpreter words.

/// Daily steps of the past 7 days: total, average, days at 10k and one bar line per day.
inline const QString dailyStepsProgram =
    QStringLiteral(R"dart(Future<Map<String, dynamic>> main() async {
  final result = await metric_query({
    'metrics': ['activity.steps'],
    'dateRange': {'type': 'pastRolling7Days'},
  });
  final rows = (result['data'] as List?) ?? [];
  var total = 0.0;
  var daysAt10k = 0;
  final chart = <String>[];
  for (final row in rows) {
    final value = row['activity.steps'] as num?;
    final steps = value ?? 0;
    total += steps;
    if (steps >= 10000) {
      daysAt10k += 1;
    }
    final bar = '#' * (steps / 1000).round();
    chart.add('${row['date']}: $bar ${steps.round()}');
  }
  return {
    'period': 'past 7 days',
    'totalSteps': total.round(),
    'averageSteps': rows.isEmpty ? 0 : (total / rows.length).round(),
    'daysAt10k': daysAt10k,
    'chart': chart,
  };
}
)dart");

/// Running sessions of the past 14 days: count, total distance and average pace. No range type
/// spans 14 days, so the range is written out from today.
inline const QString runningPaceProgram =
    QStringLiteral(R"dart(Future<Map<String, dynamic>> main() async {
  final end = DateTime.now();
  final start = end.subtract(Duration(days: 14));
  final result = await metric_query({
    'metrics': ['training.distance', 'training.duration', 'training.type'],
    'dateRange': {'start': start.toIso8601String(), 'end': end.toIso8601String()},
    'filters': [
      {'metric': 'training.type', 'comparison': '=', 'values': ['running']},
    ],
  });
  final rows = (result['data'] as List?) ?? [];
  var distance = 0.0;
  var duration = 0.0;
  for (final row in rows) {
    final metres = row['training.distance'] as num?;
    final seconds = row['training.duration'] as num?;
    distance += metres ?? 0;
    duration += seconds ?? 0;
  }
  final km = distance / 1000;
  return {
    'period': 'past 14 days',
    'workoutCount': rows.length,
    'totalDistanceKm': km,
    'avgPace': km == 0 ? 0 : (duration / 60) / km,
  };
}
)dart");

} // namespace tavrolo::agent_core
