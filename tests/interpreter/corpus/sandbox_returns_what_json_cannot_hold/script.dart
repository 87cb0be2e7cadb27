import 'dart:math';
import 'dart:convert';

Future<dynamic> main() async {
  var failures = 0;
  try {
    await metric_query(metrics: ['x']);
  } on Exception catch (e) {
    failures++;
    logger.log(e.toString().contains('Unknown tool'));
  }
  final values = [3.0, 4.0, 5.0];
  final mean = values.reduce((a, b) => a + b) / values.length;
  final spread = sqrt(values.map((v) => pow(v - mean, 2)).reduce((a, b) => a + b) / values.length);
  logger.log(spread.toStringAsFixed(3));
  logger.log(null);
  final when = DateTime.utc(2025, 3, 30, 7);
  logger.log(jsonEncode({'n': 1, 'd': 2.5, 'l': [true, null]}));
  return {'failures': failures, 'when': when, 'd': Duration(minutes: 90), 1: 'one'};
}
