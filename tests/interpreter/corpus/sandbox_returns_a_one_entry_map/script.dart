Future<Map<String, dynamic>> main() async {
  return {'answer': 42};
}
