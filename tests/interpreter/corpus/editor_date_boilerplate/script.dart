List<Map<String, dynamic>> calculate_daily_metric(List<Map<String, dynamic>> historicalData) {
  // Process the history of daily maps. Return a single map, such as
  //   return {'fitness': 60.0};
  // or a list of maps for a time series, for example an exponentially
  // weighted fitness (42-day time constant):
  //
  // var fitness = 50.0;
  // const factor = 2.0 / 43.0;
  // return historicalData.map((day) {
  //   final load = (day['hr_tss'] as num?)?.toDouble() ?? 100.0;
  //   fitness = fitness + factor * (load - fitness);
  //   return {...day, 'fitness': fitness};
  // }).toList();

  return [
    {'fitness': 60.0, 'data_points': historicalData.length},
  ];
}
