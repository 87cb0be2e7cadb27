dynamic start(Map<String, dynamic> params) async {
  return DateTime.utc(2025, 3, 30, 7);
}
