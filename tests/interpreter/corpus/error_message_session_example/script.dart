  dynamic distance_bonus(Map<String, dynamic> session) {
    return {"my_metric": session["distance"] * 1.1};
  }
