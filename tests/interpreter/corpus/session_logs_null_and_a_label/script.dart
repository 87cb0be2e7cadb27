Map<String, dynamic> logged(Map<String, dynamic> params) {
  logger.log(null);
  logger.logWithLabel('hr', params['hr']);
  logger.logAll([1, 2.5, 'x']);
  return {'hr': params['hr']};
}
