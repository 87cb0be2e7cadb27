dynamic hr_tss(Map<String, dynamic> session) {
  // hrTSS = hours * IF^2 * 100, with IF = average HR / threshold HR scaled by zone
  // (Coggan). The intensity enters squared because the strain of an effort grows
  // faster than its heart rate.
  final duration = session['polar.training.duration'] as num?;
  final averageHr = session['polar.training.hr_average'] as num?;
  if (duration == null || averageHr == null) {
    return null;
  }
  const thresholdHr = 155.0;
  const maxHr = 190.0;
  final hours = duration / 3600.0;
  final ratio = averageHr / thresholdHr;
  double intensityFactor;
  if (ratio <= 0.82) {
    intensityFactor = ratio * 0.64;
  } else if (ratio <= 0.89) {
    intensityFactor = ratio * 0.76;
  } else if (ratio <= 0.94) {
    intensityFactor = ratio * 0.84;
  } else {
    intensityFactor = ratio * 0.92;
  }
  final tss = hours * intensityFactor * intensityFactor * 100;
  return {
    'custom.hr_tss': tss,
    'duration_hours': hours,
    'average_hr': averageHr,
    'custom.threshold_hr': thresholdHr,
    'intensity_factor': intensityFactor,
    'intensity_percent': averageHr / maxHr * 100,
    'hr_reserve': maxHr - averageHr,
    'custom.tss_per_hour': tss / hours,
  };
}
