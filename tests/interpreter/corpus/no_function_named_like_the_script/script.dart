int other(Map<String, dynamic> params) => 1;
