Future<Map<String, dynamic>> rows(Map<String, dynamic> params) async {
  final answer = await _toolExecutor('list_training_templates', {'limit': 2});
  return {'count': (answer['items'] as List).length};
}
