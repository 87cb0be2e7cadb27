/*
 * Turns specs in profile units into raw FIT fields and appends them as session, lap or record
 * messages to a FitTestFile. Scaled values pass through scaledIf and then addIf, both of which let
 * an absent optional through as "no field", so a test controls exactly which fields the message
 * holds. Each add function returns the result of file.message, a FitTestFile reference that
 * further calls can be chained on.
 */
#pragma once

// Activity messages for the parser's tests, with the values in profile units.

#include "fit_test_file.h"

namespace tavrolo::fit_parser::testing {

constexpr std::uint64_t kActivityFile = 4;
constexpr std::uint64_t kGarmin = 1;
constexpr std::uint64_t kPolar = 123;

struct SessionSpec
{
    std::int64_t startMillis = 0;
    // Defaults to 0.0 rather than absent, so the field is written unless a test resets it to
    // std::nullopt.
    std::optional<double> elapsedSeconds = 0.0;
    std::optional<std::uint64_t> sport{};
    std::optional<std::string> profileName{};
    std::optional<std::uint64_t> calories{};
    std::optional<std::uint64_t> avgHeartRate{};
    std::optional<double> avgSpeed{};
    std::optional<double> enhancedAvgSpeed{};
    std::optional<double> distance{};
    std::optional<double> trainingLoadPeak{};
    // When false, startMillis is ignored and the session has no start time field; LapSpec has no
    // such switch and always writes one.
    bool withStartTime = true;
};

struct LapSpec
{
    std::int64_t startMillis = 0;
    std::optional<double> elapsedSeconds = 0.0;
    std::optional<std::uint64_t> sport{};
    std::optional<std::uint64_t> calories{};
    std::optional<double> avgSpeed{};
    std::optional<std::uint64_t> trigger{};
};

struct RecordSpec
{
    // Absent by default, which gives a record without a timestamp.
    std::optional<std::int64_t> millis{};
    std::optional<std::uint64_t> heartRate{};
    std::optional<double> speed{};
    std::optional<double> enhancedSpeed{};
    std::optional<double> altitude{};
    std::optional<double> enhancedAltitude{};
    std::optional<double> latitude{};
    std::optional<double> longitude{};
    std::optional<std::uint64_t> power{};
    std::optional<double> stepLengthMillimetres{};
    std::optional<std::uint64_t> leftTorquePercent{};
};

inline void
addIf(std::vector<RawField> &fields, int number, BaseType type, std::optional<std::uint64_t> raw)
{
    // Tests for presence, not for the value: a raw 0 is still written as a field.
    if (raw) {
        fields.push_back({number, type, *raw});
    }
}

inline std::optional<std::uint64_t>
scaledIf(std::optional<double> value, double scale, double offset = 0.0)
{
    // With scale 1000, 3.5 seconds become 3500 raw; an absent value stays absent for addIf to
    // skip.
    return value ? std::optional<std::uint64_t>(scaled(*value, scale, offset)) : std::nullopt;
}

inline FitTestFile &addSession(FitTestFile &file, const SessionSpec &spec)
{
    std::vector<RawField> fields;
    if (spec.withStartTime) {
        fields.push_back({2, Uint32, fitSeconds(spec.startMillis)});
    }
    addIf(fields, 5, Enum, spec.sport);
    addIf(fields, 7, Uint32, scaledIf(spec.elapsedSeconds, 1000));
    addIf(fields, 9, Uint32, scaledIf(spec.distance, 100));
    addIf(fields, 11, Uint16, spec.calories);
    addIf(fields, 14, Uint16, scaledIf(spec.avgSpeed, 1000));
    addIf(fields, 16, Uint8, spec.avgHeartRate);
    if (spec.profileName) {
        // A string field carries its text in the fourth member, and the raw number is just a
        // placeholder.
        fields.push_back({110, String, 0, *spec.profileName});
    }
    // Separate from field 14: the plain speed has 16 bits and the enhanced one 32, and a test may
    // set either, both or neither.
    addIf(fields, 124, Uint32, scaledIf(spec.enhancedAvgSpeed, 1000));
    addIf(fields, 168, Sint32, scaledIf(spec.trainingLoadPeak, 65536));
    return file.message(18, fields);
}

inline FitTestFile &addLap(FitTestFile &file, const LapSpec &spec)
{
    std::vector<RawField> fields{{2, Uint32, fitSeconds(spec.startMillis)}};
    addIf(fields, 7, Uint32, scaledIf(spec.elapsedSeconds, 1000));
    addIf(fields, 11, Uint16, spec.calories);
    addIf(fields, 13, Uint16, scaledIf(spec.avgSpeed, 1000));
    addIf(fields, 24, Enum, spec.trigger);
    addIf(fields, 25, Enum, spec.sport);
    return file.message(19, fields);
}

inline FitTestFile &addRecord(FitTestFile &file, const RecordSpec &spec)
{
    std::vector<RawField> fields;
    if (spec.millis) {
        fields.push_back({253, Uint32, fitSeconds(*spec.millis)});
    }
    if (spec.latitude) {
        // Positions go through semicircles instead of scaledIf, since FIT stores angles as signed
        // 32-bit fractions of a half circle.
        fields.push_back({0, Sint32, semicircles(*spec.latitude)});
    }
    if (spec.longitude) {
        fields.push_back({1, Sint32, semicircles(*spec.longitude)});
    }
    // FIT adds the offset before scaling: 100 m is stored as (100 + 500) * 5 = 3000, which leaves
    // room for heights down to -500 m.
    addIf(fields, 2, Uint16, scaledIf(spec.altitude, 5, 500));
    addIf(fields, 3, Uint8, spec.heartRate);
    addIf(fields, 6, Uint16, scaledIf(spec.speed, 1000));
    addIf(fields, 7, Uint16, spec.power);
    // Stored in half percents, so 50 becomes 100 raw; the spec takes whole percents only.
    addIf(fields,
          43,
          Uint8,
          spec.leftTorquePercent ? std::optional<std::uint64_t>(*spec.leftTorquePercent * 2)
                                 : std::nullopt);
    addIf(fields, 73, Uint32, scaledIf(spec.enhancedSpeed, 1000));
    addIf(fields, 78, Uint32, scaledIf(spec.enhancedAltitude, 5, 500));
    addIf(fields, 85, Uint16, scaledIf(spec.stepLengthMillimetres, 10));
    return file.message(20, fields);
}

} // namespace tavrolo::fit_parser::testing
