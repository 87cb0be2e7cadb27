dynamic calculate_session_metric(Map<String, dynamic> session) {
  // Example: a 7-day average HRV from the earlier "hrv_7day" values.
  //
  // final history = session['hrv_7day'] as List? ?? [];
  // final values = history.whereType<num>().toList();
  // final average = values.isEmpty
  //     ? 0
  //     : values.reduce((a, b) => a + b) / values.length;
  // return {'hrv_7day_average': average};

  return {'session_metric': session['distance'] ?? 0};
}
