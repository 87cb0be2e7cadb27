dynamic myDateScript(List<Map<String, dynamic>> dateData) {
  final day = dateData.last;
  final score = day['sleep.sleep_score'];
  if (score is num && score > 70) {
    return {'custom.my_estimate': 'Good Sleep'};
  }
  return {'custom.my_estimate': 'Bad Sleep'};
}
