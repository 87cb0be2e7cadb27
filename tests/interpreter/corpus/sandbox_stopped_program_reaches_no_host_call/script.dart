Future<Map<String, dynamic>> main() async {
  var turn = 0;
  while (true) {
    turn++;
    logger.log('turn $turn');
    await list_tags();
  }
}
