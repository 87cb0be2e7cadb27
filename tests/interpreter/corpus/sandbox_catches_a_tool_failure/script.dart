Future<Map<String, dynamic>> main() async {
  try {
    await list_sport_types();
  } catch (e) {
    logger.log('caught: $e');
  }
  return {'went_on': true};
}
