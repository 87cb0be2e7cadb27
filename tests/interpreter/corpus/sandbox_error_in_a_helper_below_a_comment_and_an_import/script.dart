// Reads a value that is not there.
import 'dart:math';

double scale(Map<String, dynamic> row) {
  final hr = row['hr'] as num;
  return hr * 1.5;
}

Future<dynamic> main() async {
  final rows = await list_sport_types() as List;
  return rows.map((r) => scale(r as Map<String, dynamic>)).toList();
}
