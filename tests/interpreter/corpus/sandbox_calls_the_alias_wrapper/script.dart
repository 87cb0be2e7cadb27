Future<Map<String, dynamic>> main() async {
  final rows = await tavrolo_query(metrics: ['hrv_rmssd'], limit: 2) as List;
  return {'rows': rows.length, 'first': (rows.first as Map)['hrv_rmssd']};
}
