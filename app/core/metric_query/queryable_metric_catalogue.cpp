/*
 * Builds the list of queryable metrics from constant tables and serves lookups by full name, such
 * as sleep.hr_average. Group rows are split into single names, and each name becomes an entry
 * whose description is a fixed text or, failing that, a phrase made from its words. The catalogue
 * object keeps the entries in table order plus an index from name to position. The shared instance
 * is built on first use and only read afterwards. Tags stay outside it: their names are appended
 * to the variable list separately, and plain tags has an entry of its own.
 */
#include "core/metric_query/queryable_metric_catalogue.h"

#include <array>

namespace tavrolo::metric_query {

namespace {
// One row per run of metrics that share a domain, kind and integrations, in catalogue order.
// Integrations are letters: G garmin, P polar, O oura, I intervals, A apple_health, T tavrolo.
struct CatalogueGroup
{
    // The part before the dot in a variable name. It also picks the label of generated
    // descriptions and takes part in deciding producedByTavrolo, so changing it renames every
    // metric of the row.
    const char16_t *domain;
    MetricKind kind;
    // One letter per integration, without separators. Their order is kept in the entry: PGA gives
    // polar, garmin, apple_health, and TI gives tavrolo, intervals.
    const char16_t *integrations;
    // Metric names without the domain, separated by a comma and exactly one space. When the text
    // runs over several literals, each but the last must end in that separator, since adjacent
    // literals are joined as they stand: without it, cadence_max and descent_total would become
    // the single name cadence_maxdescent_total.
    const char16_t *metrics;
};

// The order of rows, and of names within a row, becomes the order of the entries and of keys().
// Merging rows with equal domain, kind and integrations would therefore move entries: the first
// and third rows match in all three, but type, id and integration come between them. A metric
// whose kind or integrations differ from its neighbours needs a row of its own, as hr_min does
// after hr_max.
constexpr CatalogueGroup catalogueGroups[] = {
    {u"training", MetricKind::Measure, u"GPIA", u"distance, duration, calories"},
    {u"training", MetricKind::Dimension, u"GPIA", u"type, id, integration"},
    {u"training", MetricKind::Measure, u"GPIA", u"start_time, end_time, start_time_utc_offset"},
    {u"training", MetricKind::Measure, u"GPI", u"vo2_max"},
    {u"training", MetricKind::Measure, u"GPIA", u"hr_average, hr_max"},
    {u"training", MetricKind::Measure, u"A", u"hr_min"},
    {u"training",
     MetricKind::Measure,
     u"GPI",
     u"pace_average, pace_max, speed_average, speed_max, cadence_average, cadence_max, "
     u"descent_total, ascent_total, altitude_max, altitude_min, altitude_average, power_average, "
     u"power_max"},
    {u"training",
     MetricKind::Measure,
     u"GPIA",
     u"tavrolo_hr_pace_factor, tavrolo_hr_power_factor, tavrolo_decoupling, "
     u"tavrolo_running_economy"},
    {u"training", MetricKind::Dimension, u"GPIA", u"tavrolo_split_type"},
    {u"training",
     MetricKind::Measure,
     u"GPIA",
     u"tavrolo_split_difference_percent, tavrolo_optimal_hr_zone_min, tavrolo_optimal_hr_zone_max"},
    {u"training", MetricKind::Measure, u"GI", u"steps_total"},
    {u"training",
     MetricKind::Measure,
     u"GPIA",
     u"hr_zone_1, hr_zone_2, hr_zone_3, hr_zone_4, hr_zone_5, hr_zone_6, hr_zone_7, hr_zone_8"},
    {u"training", MetricKind::Composite, u"GPIA", u"tavrolo_hr_zone_accumulation"},
    {u"training",
     MetricKind::Measure,
     u"GPI",
     u"pace_zone_1, pace_zone_2, pace_zone_3, pace_zone_4, pace_zone_5, power_zone_1, "
     u"power_zone_2, power_zone_3, power_zone_4, power_zone_5, power_zone_6, power_zone_7"},
    {u"training", MetricKind::Dimension, u"G", u"primary_benefit"},
    {u"training", MetricKind::Measure, u"GI", u"exercise_load"},
    {u"training", MetricKind::Measure, u"G", u"anaerobic_training_effect, aerobic_training_effect"},
    {u"training", MetricKind::Measure, u"P", u"polar_cardio_load"},
    {u"training", MetricKind::Dimension, u"P", u"polar_cardio_load_interpretation"},
    {u"training", MetricKind::Measure, u"P", u"polar_muscle_load"},
    {u"training", MetricKind::Dimension, u"P", u"polar_muscle_load_interpretation"},
    {u"training", MetricKind::Measure, u"P", u"polar_perceived_load"},
    {u"training", MetricKind::Dimension, u"P", u"polar_perceived_load_interpretation, polar_rpe"},
    {u"training",
     MetricKind::Measure,
     u"P",
     u"protein_percentage, fat_percentage, carbs_percentage, polar_running_index"},
    {u"training", MetricKind::Measure, u"GPIA", u"device_name"},
    {u"training", MetricKind::Dimension, u"GPIA", u"device_manufacturer, device_type"},
    {u"training", MetricKind::Sample, u"PGA", u"hr_samples"},
    {u"training", MetricKind::Sample, u"PG", u"position_samples"},
    {u"training",
     MetricKind::Sample,
     u"P",
     u"speed_samples, pace_samples, rr_samples, cadence_samples, power_samples"},
    {u"training", MetricKind::Sample, u"GA", u"stance_time_samples"},
    {u"training", MetricKind::Sample, u"G", u"stance_time_balance_samples"},
    {u"training",
     MetricKind::Sample,
     u"GA",
     u"vertical_oscillation_samples, stride_length_samples"},
    {u"training",
     MetricKind::Sample,
     u"G",
     u"left_right_balance_samples, torque_effectiveness_samples, pedal_smoothness_samples"},
    {u"training", MetricKind::Sample, u"P", u"distance_samples, altitude_samples"},
    {u"training", MetricKind::Measure, u"T", u"tavrolo_effort_score"},
    {u"training", MetricKind::Measure, u"TI", u"tavrolo_tss, tavrolo_trimp"},
    {u"training", MetricKind::Measure, u"T", u"tavrolo_rss"},
    {u"training", MetricKind::Measure, u"TI", u"tavrolo_atl, tavrolo_ctl, tavrolo_tsb"},
    {u"training", MetricKind::Measure, u"T", u"tavrolo_acwr"},
    {u"sleep",
     MetricKind::Measure,
     u"GOPA",
     u"duration, deep_sleep_duration, light_sleep_duration, rem_sleep_duration, awake_duration"},
    {u"sleep", MetricKind::Measure, u"GOA", u"total_time_in_bed"},
    {u"sleep",
     MetricKind::Measure,
     u"GOPA",
     u"start_time, end_time, start_time_from_midnight_minutes, start_time_from_midnight_seconds, "
     u"end_time_from_midnight_minutes, end_time_from_midnight_seconds, "
     u"start_time_from_midnight_hours, end_time_from_midnight_hours, hr_average, hr_max, hr_min, "
     u"hrv_average, hrv_max, hrv_min"},
    {u"sleep", MetricKind::Measure, u"OPA", u"breathing_average"},
    {u"sleep", MetricKind::Measure, u"PA", u"breathing_min, breathing_max"},
    {u"sleep", MetricKind::Measure, u"GOP", u"sleep_score"},
    {u"sleep", MetricKind::Measure, u"OA", u"efficiency, latency"},
    {u"sleep",
     MetricKind::Measure,
     u"O",
     u"readiness_score, readiness_score_activity_balance, readiness_score_body_temperature, "
     u"readiness_score_hrv_balance, readiness_score_previous_day_activity, "
     u"readiness_score_previous_night, readiness_score_recovery_index, "
     u"readiness_score_resting_heart_rate, readiness_score_sleep_balance, readiness_score_delta, "
     u"sleep_score_deep_sleep, sleep_score_efficiency, sleep_score_latency, sleep_score_rem_sleep, "
     u"sleep_score_restfulness, sleep_score_timing, sleep_score_total_sleep, sleep_score_delta, "
     u"temperature_deviation, temperature_trend_deviation, restless_periods, period"},
    {u"sleep",
     MetricKind::Measure,
     u"A",
     u"rem_sleep_percentage, deep_sleep_percentage, light_sleep_percentage, awake_percentage"},
    {u"sleep", MetricKind::Measure, u"PA", u"unrecognized_sleep_duration"},
    {u"sleep", MetricKind::Dimension, u"O", u"type"},
    {u"sleep",
     MetricKind::Dimension,
     u"GOPA",
     u"integration, provider_key, provider_label, weekday, weekday_number, calendar_date"},
    {u"sleep",
     MetricKind::Measure,
     u"G",
     u"start_time_offset_in_seconds, stress_average, stress_min, stress_max, "
     u"overall_sleep_score_value"},
    {u"sleep",
     MetricKind::Dimension,
     u"G",
     u"overall_sleep_score_qualifier, garmin_sleep_score_duration, garmin_sleep_score_stress, "
     u"garmin_sleep_score_awake_count, garmin_sleep_score_rem_percentage, "
     u"garmin_sleep_score_restlessness, garmin_sleep_score_light_percentage, "
     u"garmin_sleep_score_deep_percentage"},
    {u"sleep", MetricKind::Measure, u"G", u"total_nap_duration, unmeasurable_sleep"},
    {u"sleep", MetricKind::Dimension, u"G", u"validation"},
    {u"sleep",
     MetricKind::Measure,
     u"P",
     u"nightly_recharge_status, ans_charge, ans_charge_status, short_interruption_duration, "
     u"long_interruption_duration, total_interruption_duration, sleep_charge, sleep_goal, "
     u"sleep_rating, continuity"},
    {u"sleep", MetricKind::Dimension, u"P", u"continuity_class"},
    {u"sleep",
     MetricKind::Measure,
     u"P",
     u"unrecognized_sleep_stage, sleep_cycles, group_duration_score, group_solidity_score, "
     u"group_regeneration_score, beat_to_beat_average, beat_to_beat_min, beat_to_beat_max"},
    {u"sleep", MetricKind::Sample, u"OP", u"hr_samples, hrv_samples"},
    {u"sleep", MetricKind::Sample, u"GOP", u"breathing_samples"},
    {u"sleep", MetricKind::Sample, u"G", u"spo2_samples"},
    {u"sleep", MetricKind::Sample, u"O", u"hypnogram"},
    {u"sleep", MetricKind::Sample, u"OP", u"sleep_phase"},
    {u"sleep", MetricKind::Sample, u"O", u"movement"},
    {u"activity", MetricKind::Measure, u"GOPA", u"steps"},
    {u"activity", MetricKind::Measure, u"GOP", u"calories_total"},
    {u"activity", MetricKind::Measure, u"GOPA", u"calories_active"},
    {u"activity", MetricKind::Measure, u"GA", u"calories_bmr"},
    {u"activity", MetricKind::Measure, u"G", u"distance_in_meters"},
    {u"activity", MetricKind::Measure, u"A", u"distance_walking_running, exercise_time"},
    {u"activity", MetricKind::Measure, u"G", u"duration, active_time"},
    {u"activity", MetricKind::Measure, u"P", u"active_time_minutes"},
    {u"activity", MetricKind::Measure, u"OP", u"sedentary_time"},
    {u"activity", MetricKind::Measure, u"O", u"resting_time"},
    {u"activity",
     MetricKind::Measure,
     u"OP",
     u"non_wear_time, low_activity_time, medium_activity_time, high_activity_time"},
    {u"activity", MetricKind::Measure, u"GOPA", u"daily_hr_average, daily_hr_max, daily_hr_min"},
    {u"activity", MetricKind::Measure, u"A", u"hr_sample_count"},
    {u"activity", MetricKind::Measure, u"G", u"steps_goal"},
    {u"activity", MetricKind::Measure, u"GA", u"floors_climbed"},
    {u"activity", MetricKind::Measure, u"G", u"floors_goal"},
    {u"activity",
     MetricKind::Measure,
     u"O",
     u"score, calories_target, target_meters, meters_to_target, sedentary_met_minutes"},
    {u"activity", MetricKind::Measure, u"OP", u"average_met_minutes"},
    {u"activity",
     MetricKind::Measure,
     u"O",
     u"medium_activity_met_minutes, high_activity_met_minutes, low_activity_met_minutes"},
    {u"activity", MetricKind::Measure, u"OP", u"equivalent_walking_distance_meters"},
    {u"activity",
     MetricKind::Measure,
     u"G",
     u"moderate_intensity_duration, vigorous_intensity_duration, intensity_goal_duration"},
    {u"activity", MetricKind::Measure, u"OP", u"inactivity_alerts"},
    {u"activity",
     MetricKind::Measure,
     u"O",
     u"contribution_meet_daily_targets, contribution_move_every_hour, contribution_recovery_time, "
     u"contribution_stay_active, contribution_training_frequency, contribution_training_volume"},
    {u"activity",
     MetricKind::Measure,
     u"G",
     u"start_time, stress_average, stress_max, stress_duration, rest_stress_duration, "
     u"activity_stress_duration, low_stress_duration, medium_stress_duration"},
    {u"activity", MetricKind::Dimension, u"G", u"stress_qualifier, activity_type"},
    {u"activity", MetricKind::Measure, u"G", u"date"},
    {u"activity", MetricKind::Sample, u"GOP", u"hr_samples"},
    {u"activity", MetricKind::Sample, u"O", u"class5min, met_samples"},
    {u"activity", MetricKind::Sample, u"P", u"step_samples, zone_samples"},
    {u"stress", MetricKind::Measure, u"GO", u"stress_high, recovery_high"},
    {u"stress",
     MetricKind::Measure,
     u"O",
     u"stress, contributor_sleep_recovery, contributor_daytime_recovery, day_summary, "
     u"resilience_level"},
    {u"stress",
     MetricKind::Measure,
     u"P",
     u"training_load_cardio, strain, tolerance, training_load_ratio"},
    {u"stress", MetricKind::Dimension, u"P", u"training_load_status"},
    {u"stress",
     MetricKind::Sample,
     u"P",
     u"very_low_level, low_level, medium_level, high_level, very_high_level"},
    {u"stress", MetricKind::Sample, u"G", u"stress_level_samples, body_battery_samples"},
    {u"stress", MetricKind::Measure, u"G", u"start_time, date, start_time_offset_in_seconds"},
    {u"stress", MetricKind::Measure, u"I", u"intervals_fatigue, intervals_soreness"},
    {u"stress", MetricKind::Dimension, u"I", u"intervals_mood"},
    {u"sensing", MetricKind::Measure, u"OPIA", u"spo2_percentage"},
    {u"sensing", MetricKind::Measure, u"OI", u"vo2_max"},
    {u"sensing", MetricKind::Measure, u"O", u"cardiovascular_age, breathing_disturbance_index"},
    {u"sensing", MetricKind::Measure, u"P", u"temperature_celsius"},
    {u"sensing", MetricKind::Sample, u"P", u"recording_time_delta_milliseconds"},
    {u"sensing",
     MetricKind::Measure,
     u"P",
     u"sleep_time_skin_temperature_celsius, deviation_from_baseline_celsius, test_status, "
     u"blood_oxygen_percent"},
    {u"sensing", MetricKind::Dimension, u"P", u"spo2_class"},
    {u"sensing",
     MetricKind::Measure,
     u"P",
     u"spo2_value_deviation_from_baseline, spo2_quality_average_percent, measurement_hr_average"},
    {u"sensing", MetricKind::Measure, u"IP", u"hrv"},
    {u"sensing", MetricKind::Measure, u"P", u"spo2_hrv_deviation_from_baseline, altitude_meters"},
    {u"sensing", MetricKind::Measure, u"IA", u"hrv_sdnn"},
    {u"sensing", MetricKind::Measure, u"A", u"respiratory_rate"},
    {u"body",
     MetricKind::Measure,
     u"A",
     u"weight, bmi, body_fat_percentage, lean_body_mass, blood_pressure_systolic, "
     u"blood_pressure_diastolic"},
    {u"wellness",
     MetricKind::Measure,
     u"T",
     u"readiness_score, readiness_sleep, readiness_hrv, readiness_rhr, readiness_tsb, "
     u"readiness_confidence"},
};

struct Description
{
    // Must equal domain, dot and metric name character for character. A key that matches no entry
    // raises no error; the metric just gets its generated description.
    const char16_t *variable;
    const char16_t *text;
};

// A metric needs no row here: training.start_time has one, while training.end_time has none and
// becomes "Training session end time". The table is searched from the top, so of two rows with the
// same key the first would win. Renaming a metric in the group table means renaming its key here
// too, or its text is no longer used.
constexpr Description fixedDescriptions[] = {
    {u"training.distance", u"Total distance covered"},
    {u"training.duration", u"Training duration"},
    {u"training.calories", u"Calories burned"},
    {u"training.type", u"Training session type"},
    {u"training.id", u"Unique training session identifier"},
    {u"training.integration", u"Training integration source"},
    {u"training.start_time", u"Start time of the training session"},
    {u"training.start_time_utc_offset",
     u"UTC offset in seconds at the start of the training session"},
    {u"training.tavrolo_hr_pace_factor", u"Heart rate to pace efficiency factor (pace per bpm)"},
    {u"training.tavrolo_hr_power_factor", u"Heart rate to power efficiency factor (watts per bpm)"},
    {u"training.tavrolo_decoupling", u"Efficiency decoupling percentage (early vs late session)"},
    {u"training.tavrolo_running_economy", u"Running economy proxy based on pace and heart rate"},
    {u"training.tavrolo_split_type",
     u"Split type: negative (faster second half), positive (slower second half), or even split"},
    {u"training.tavrolo_split_difference_percent",
     u"Percentage difference between first and second half pace/speed. Negative = better pacing "
     u"(faster second half)"},
    {u"training.tavrolo_optimal_hr_zone_min",
     u"Optimal heart rate zone minimum (bpm) based on historical efficiency"},
    {u"training.tavrolo_optimal_hr_zone_max",
     u"Optimal heart rate zone maximum (bpm) based on historical efficiency"},
    {u"training.tavrolo_hr_zone_accumulation",
     u"Cumulative HR zone time distribution over a period. Shows how training intensity "
     u"distributes across heart rate zones."},
    {u"training.primary_benefit",
     u"Primary benefit of the training session, type is a category (string) like 'recovery'. Can "
     u"be found from garmin connect with the same name."},
    {u"training.polar_cardio_load_interpretation",
     u"The Polar Cardio Load interpretation of the training session"},
    {u"training.polar_rpe",
     u"The Polar RPE of the training session as a categorical value. User RPE is the value you can "
     u"insert through Polar Flow."},
    {u"training.device_name",
     u"The device product name used to record the training session (e.g. Fenix 8, Forerunner 965, "
     u"Vantage V2)"},
    {u"training.device_manufacturer", u"The device manufacturer (e.g. Garmin, Polar, Apple)"},
    {u"training.device_type", u"The type of device used (e.g. watch, bike_computer, phone)"},
    {u"training.hr_samples", u"Heart rate samples during training"},
    {u"training.position_samples", u"The GPS route of the training session"},
    {u"training.speed_samples", u"Speed samples during training"},
    {u"training.pace_samples", u"Pace samples during training"},
    {u"training.rr_samples", u"RR interval samples during training"},
    {u"training.cadence_samples", u"Cadence samples during training"},
    {u"training.power_samples", u"Power samples during training"},
    {u"training.stance_time_samples",
     u"Ground contact time samples during training (milliseconds)"},
    {u"training.stance_time_balance_samples",
     u"Stance time balance samples (left-right symmetry percentage)"},
    {u"training.vertical_oscillation_samples",
     u"Vertical oscillation samples during training (millimeters)"},
    {u"training.stride_length_samples", u"Stride length samples during training (meters)"},
    {u"training.left_right_balance_samples",
     u"Left/right power balance samples during training (percentage)"},
    {u"training.torque_effectiveness_samples",
     u"Torque effectiveness samples during training (percentage)"},
    {u"training.pedal_smoothness_samples",
     u"Pedal smoothness samples during training (percentage)"},
    {u"training.distance_samples", u"Distance samples during training"},
    {u"training.altitude_samples", u"Altitude samples during training"},
    {u"training.tavrolo_effort_score",
     u"Total effort score for the session (TSS/TRIMP/RSS based on sport)"},
    {u"training.tavrolo_tss", u"Training Stress Score (power-based effort)"},
    {u"training.tavrolo_trimp", u"Training Impulse (heart rate-based effort)"},
    {u"training.tavrolo_rss", u"Running Stress Score (pace-based effort)"},
    {u"training.tavrolo_atl", u"Acute Training Load (7-day exponential moving average)"},
    {u"training.tavrolo_ctl", u"Chronic Training Load (42-day exponential moving average)"},
    {u"training.tavrolo_tsb", u"Training Stress Balance (CTL - ATL, indicates form)"},
    {u"training.tavrolo_acwr", u"Acute/Chronic Workload Ratio (ATL/CTL, injury risk indicator)"},
    {u"sleep.provider_key",
     u"Stable provider identifier built from integration and source metadata"},
    {u"sleep.provider_label",
     u"Human-readable sleep provider label, for example Apple Health / Apple Watch"},
    {u"sleep.weekday", u"Weekday as a string"},
    {u"sleep.weekday_number", u"Weekday number"},
    {u"sleep.calendar_date",
     u"Calendar date (YYYY-MM-DD) for the sleep record; matches the day of sleep.date"},
    {u"sleep.hr_samples", u"Heart rate samples during sleep"},
    {u"sleep.hrv_samples", u"Heart rate variability samples during sleep"},
    {u"sleep.breathing_samples", u"Breathing or respiration rate samples during sleep."},
    {u"sleep.spo2_samples", u"Blood oxygen saturation readings"},
    {u"sleep.hypnogram", u"Hypnogram, the sleep stages of a given days sleep"},
    {u"sleep.sleep_phase", u"Sleep phase data (5-minute intervals)"},
    {u"sleep.movement", u"Movement data during sleep (30-second intervals)"},
    {u"activity.hr_samples", u"Continuous (24/7) heart rate data"},
    {u"activity.class5min", u"Activity class data (5-minute intervals)"},
    {u"activity.met_samples", u"MET samples during the day"},
    {u"activity.step_samples", u"Step samples during the day for a given time interval"},
    {u"activity.zone_samples", u"Zone samples during the day for a given time interval"},
    {u"stress.resilience_level", u"The resilience level of the day as a text representation"},
    {u"stress.very_low_level", u"Very low stress level duration"},
    {u"stress.low_level", u"Low stress level duration"},
    {u"stress.medium_level", u"Medium stress level duration"},
    {u"stress.high_level", u"High stress level duration"},
    {u"stress.very_high_level", u"Very high stress level duration"},
    {u"stress.stress_level_samples", u"Stress level readings throughout the day"},
    {u"stress.body_battery_samples", u"Body battery level readings"},
    {u"sensing.recording_time_delta_milliseconds", u"Recording time delta in milliseconds"},
    {u"wellness.readiness_score",
     u"Overall daily readiness score computed from sleep, HRV, RHR and training load"},
    {u"wellness.readiness_sleep", u"Readiness component derived from sleep"},
    {u"wellness.readiness_hrv", u"Readiness component derived from heart rate variability"},
    {u"wellness.readiness_rhr", u"Readiness component derived from resting heart rate"},
    {u"wellness.readiness_tsb", u"Readiness component derived from training stress balance"},
    {u"wellness.readiness_confidence",
     u"Confidence in the readiness score based on available input data"},
};

struct WordForm
{
    // Compared with a whole underscore-separated piece, case included, so min changes hr_min but
    // leaves the minutes in active_time_minutes alone.
    const char16_t *word;
    const char16_t *form;
};

// Words of metric names that read better spelled out in a description.
constexpr WordForm wordForms[] = {
    {u"hr", u"heart rate"},
    {u"hrv", u"heart rate variability"},
    {u"avg", u"average"},
    {u"max", u"maximum"},
    {u"min", u"minimum"},
    {u"bmr", u"basal metabolic rate"},
    {u"bmi", u"BMI"},
    {u"spo2", u"SpO2"},
    {u"vo2", u"VO2"},
    {u"ans", u"ANS"},
    {u"rem", u"REM"},
    {u"met", u"MET"},
    {u"rr", u"RR"},
    {u"utc", u"UTC"},
    {u"rpe", u"RPE"},
    {u"class5min", u"activity class (5-minute)"},
};

struct DomainLabel
{
    const char16_t *domain;
    const char16_t *label;
};

// Each domain of the group table has a row here. The labels carry no trailing space, because the
// space before the metric words is added when the phrase is joined.
constexpr DomainLabel domainLabels[] = {
    {u"training", u"Training session"},
    {u"sleep", u"Sleep"},
    {u"activity", u"Daily activity"},
    {u"stress", u"Daily stress"},
    {u"sensing", u"Bio-sensing"},
    {u"body", u"Body"},
    {u"wellness", u"Wellness"},
};

QString integrationCode(QChar letter)
{
    switch (letter.unicode()) {
    case u'G':
        return QStringLiteral("garmin");
    case u'P':
        return QStringLiteral("polar");
    case u'O':
        return QStringLiteral("oura");
    case u'I':
        return QStringLiteral("intervals");
    case u'A':
        return QStringLiteral("apple_health");
    // Stands for T, but it also takes every letter without a case above, so a new integration
    // letter needs its own case or its metrics are filed under tavrolo.
    default:
        return QStringLiteral("tavrolo");
    }
}

QString domainLabel(QStringView domain)
{
    for (const DomainLabel &label : domainLabels) {
        if (domain == QStringView(label.domain))
            return QString::fromUtf16(label.label);
    }
    // A domain without a label is used as it stands, so the phrase still opens with the domain.
    return domain.toString();
}

// Handles one word, so the caller must split the name first: hr_average passed whole would match
// nothing and come back unchanged. Zone numbers and ordinary words such as total also pass through
// as they are.
QString spelledOut(const QString &word)
{
    for (const WordForm &form : wordForms) {
        if (word == QStringView(form.word))
            return QString::fromUtf16(form.form);
    }
    return word;
}

// The entries without a fixed description get a phrase made from their name, such as
// "Sleep heart rate average".
QString describe(const QString &variable, const QString &domain, const QString &metric)
{
    // The fixed text wins over the generated phrase. The comparison uses the full variable and not
    // the metric alone, because names such as duration and hr_samples occur in several domains.
    for (const Description &description : fixedDescriptions) {
        if (variable == QStringView(description.variable))
            return QString::fromUtf16(description.text);
    }
    // From here the phrase is built word by word. For activity.calories_bmr the pieces are
    // calories and bmr, the second becomes basal metabolic rate, and the result is "Daily activity
    // calories basal metabolic rate".
    QStringList words;
    // Skipping empty parts keeps a doubled or trailing underscore from leaving extra spaces in the
    // phrase.
    for (const QString &word : metric.split(QLatin1Char('_'), Qt::SkipEmptyParts))
        words.append(spelledOut(word));
    // The label is not compared with the words, so a word can repeat: sleep.rem_sleep_duration
    // gives "Sleep REM sleep duration".
    return domainLabel(domain) + QLatin1Char(' ') + words.join(QLatin1Char(' '));
}

// Expands one name of a group row into a full entry. Kind and integrations come from the row, so
// all its names share them, while variable, description and producedByTavrolo depend on the name
// as well. Fields not assigned here, such as unit and childMetrics, keep what the type's own
// initialisation gives them, also for the composite metric.
TavroloQuerableMetric makeEntry(const CatalogueGroup &group, const QString &metric)
{
    const QString domain = QString::fromUtf16(group.domain);
    TavroloQuerableMetric entry;
    // This string is both the key of the lookup index and the key into the fixed descriptions, so
    // it has to be set before describe() is called with it.
    entry.variable = domain + QLatin1Char('.') + metric;
    entry.description = describe(entry.variable, domain, metric);
    entry.kind = group.kind;
    // Intra-day follows from the kind alone, so a metric becomes intra-day by being given the
    // Sample kind. training.hr_samples gets true; training.hr_average, a Measure, gets false.
    entry.isIntraDay = group.kind == MetricKind::Sample;
    // Walks the letters in table order, so the list starts with the row's first letter. A letter
    // written twice would be listed twice.
    for (const QChar letter : QStringView(group.integrations))
        entry.supportedIntegrations.append(integrationCode(letter));
    // Derived from the name, not from the letter T: training.tavrolo_split_type is listed for GPIA
    // and still gets true, while training.polar_cardio_load gets false. The prefix counts only in
    // the training domain; in wellness the domain is enough, as its names carry no prefix. A
    // metric of this sort added to another domain would need the condition extended.
    entry.producedByTavrolo =
        domain == u"wellness" || (domain == u"training" && metric.startsWith(u"tavrolo_"));
    return entry;
}

// Each call builds the whole list anew, with a text search per entry, so other code should go
// through kQueryableMetrics(), which calls it once.
std::vector<TavroloQuerableMetric> buildCatalogue()
{
    std::vector<TavroloQuerableMetric> entries;
    // A capacity hint that saves regrowing the vector while it fills. It does not limit the list,
    // so metrics can be added to the table without changing it.
    entries.reserve(315);
    for (const CatalogueGroup &group : catalogueGroups) {
        const QString metrics = QString::fromUtf16(group.metrics);
        // Splits at comma plus space. Empty parts are kept here, so a separator left at the end of
        // a row would yield an entry with an empty metric name, such as "sleep."; a comma without
        // the space would leave two names glued together in one entry.
        for (const QString &metric : metrics.split(QStringLiteral(", ")))
            entries.push_back(makeEntry(group, metric));
    }
    return entries;
}
} // namespace

// Takes over the entries and builds the name index over them, keeping the order given by the
// caller. Names are expected to be unique: with a duplicate, keys() lists the name twice, while
// find() can return only one of the two entries.
QueryableMetricCatalogue::QueryableMetricCatalogue(std::vector<TavroloQuerableMetric> entries)
    : m_entries(std::move(entries))
{
    // Reads m_entries because the parameter has been moved from and no longer holds the entries.
    m_index.reserve(static_cast<qsizetype>(m_entries.size()));
    // Positions are stored instead of pointers, so the index still fits when the object is copied
    // or moved along with its entries. They hold only as long as nothing reorders or removes
    // elements of m_entries.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index.insert(m_entries[i].variable, static_cast<int>(i));
}

// Needs the full name with its domain: sleep.hr_average is found, hr_average alone is not. An
// unlisted name gives null, so callers must check the result before use. Otherwise it is a
// borrowed pointer into m_entries, which the caller must not delete and which is valid only as
// long as this catalogue.
const TavroloQuerableMetric *QueryableMetricCatalogue::find(const QString &variable) const
{
    const auto found = m_index.constFind(variable);
    return found == m_index.cend() ? nullptr : &m_entries[static_cast<std::size_t>(*found)];
}

// Builds a fresh list on each call, from the entries and not from the index, so the names come in
// table order. To test for a single name, find() avoids building the list.
QStringList QueryableMetricCatalogue::keys() const
{
    QStringList keys;
    keys.reserve(size());
    for (const TavroloQuerableMetric &entry : m_entries)
        keys.append(entry.variable);
    return keys;
}

// Gives access to the one shared catalogue. The reference stays valid until static objects are
// destroyed at program exit, and so do pointers obtained from its find(), so callers may keep them
// without copying the entry.
const QueryableMetricCatalogue &kQueryableMetrics()
{
    // Built by the first call and reused by later ones. Initialisation of a local static is
    // thread-safe since C++11, so two threads calling at once still get one fully built object.
    static const QueryableMetricCatalogue catalogue(buildCatalogue());
    return catalogue;
}

// The catalogue keys come first, followed by the tag variables. The list therefore holds names for
// which find() returns null, so a name taken from it must not be assumed to have a catalogue
// entry.
QStringList kAllQueryableVariables()
{
    QStringList variables = kQueryableMetrics().keys();
    // The tag names are written out and not derived from the domain table, so a new domain gets no
    // tags variable until one is added here. The last one, plain tags, has no domain and is the
    // variable of tagsQueryableMetric().
    for (const char16_t *tags : {u"training.tags",
                                 u"sleep.tags",
                                 u"stress.tags",
                                 u"sensing.tags",
                                 u"activity.tags",
                                 u"body.tags",
                                 u"tags"})
        variables.append(QString::fromUtf16(tags));
    return variables;
}

// Describes the plain tags variable, which find() on the shared catalogue does not know, so code
// that resolves variables has to ask for this entry itself. The returned reference may be kept, as
// the object lives until program exit.
const TavroloQuerableMetric &tagsQueryableMetric()
{
    // Designated initialisers must follow the order in which the members are declared. The empty
    // supportedIntegrations sets this entry apart from those built from the group table, which
    // each have at least one integration.
    static const TavroloQuerableMetric tags{.variable = QStringLiteral("tags"),
                                            .description = QStringLiteral("Training session tags"),
                                            .isIntraDay = false,
                                            .kind = MetricKind::Dimension,
                                            .supportedIntegrations = {},
                                            .childMetrics = {},
                                            .producedByTavrolo = false,
                                            .unit = MetricUnit::None};
    return tags;
}

} // namespace tavrolo::metric_query
