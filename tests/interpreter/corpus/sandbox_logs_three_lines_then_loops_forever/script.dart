Future<Map<String, dynamic>> main() async {
  logger.log('one');
  logger.log('two');
  logger.log('three');
  var turns = 0;
  while (true) {
    turns++;
  }
}
