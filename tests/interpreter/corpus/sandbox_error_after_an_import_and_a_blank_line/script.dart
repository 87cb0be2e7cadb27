import 'dart:math';

Future<Map<String, dynamic>> main() async {
  throw StateError('no rows for ${max(1, 2)} days');
}
