List<Map<String, dynamic>> two_days(List<Map<String, dynamic>> days) {
  return [
    for (final day in days) {'date': day['date'], 'load': (day['tss'] as num) * 2},
  ];
}
