dynamic answer(Map<String, dynamic> params) {
  return 42;
}
