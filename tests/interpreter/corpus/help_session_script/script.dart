dynamic mySessionScript(Map<String, dynamic> session) {
  final distance = session['polar.training.distance'];
  if (distance is num) {
    return {'custom.my_custom_distance': distance * 1.1};
  }
}
