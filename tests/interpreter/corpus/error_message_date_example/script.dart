  dynamic trend_load(List<Map<String, dynamic>> data) {
    return {"trend": data.length.toDouble()};
  }
