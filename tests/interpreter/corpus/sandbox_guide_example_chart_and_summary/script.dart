// Weekly average resting heart rate as a line chart, with a short summary.
import 'dart:convert';

Future<Map<String, dynamic>> main() async {
  final rows = await metric_query(
    metrics: ['resting_hr'],
    dateRange: {'start': '2024-01-01', 'end': '2024-01-21'},
    rollupType: 'avg',
    rollupTimeframe: 'week',
  ) as List;
  final points = <Map<String, dynamic>>[];
  for (final row in rows) {
    final value = (row as Map)['resting_hr'] as num?;
    if (value == null) continue;
    points.add({'x': row['date'], 'y': value});
  }
  logger.log('weeks: ${points.length}');
  emit_visualization({
    'type': 'line',
    'title': 'Resting HR by week',
    'data': points,
    'xAxis': {'label': 'Week'},
    'yAxis': {'label': 'bpm'},
  });
  final mean = points.map((p) => p['y'] as num).reduce((a, b) => a + b) / points.length;
  logger.log(jsonEncode({'mean': mean}));
  return {'summary': 'Average resting HR ${mean.toStringAsFixed(1)} bpm', 'weeks': points.length};
}
