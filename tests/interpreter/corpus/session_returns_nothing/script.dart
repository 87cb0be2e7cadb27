void nothing(Map<String, dynamic> params) {
}
