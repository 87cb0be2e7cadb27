#pragma once

// The vocabulary in which the profile's tables are written: one source per group of messages
// returns its rows, and profile.cpp joins them to the message index.

#include "fit/field_description.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrolo::fit::profile {

/// A row of the message index: every message of the profile, fields or not.
struct MessageIndexRow
{
    std::uint16_t globalNumber = 0;
    std::string name;
    bool writable = false;
};

/// The fields of one message, in the message's own order.
struct MessageRows
{
    std::uint16_t globalNumber = 0;
    std::string name;
    std::vector<FieldDescription> fields;
};

/// What a field row may add to number, name and base type. Units without `mainType` give the
/// lower-case base type name as main type; `className` overrides the name the rules make.
struct FieldOptions
{
    std::optional<double> scale;
    std::optional<double> offset;
    std::string units;
    std::string mainType;
    std::vector<SubField> subFields;
    std::string className;
};

[[nodiscard]] FieldDescription
field(int number, std::string name, BaseType type, FieldOptions options = {});

/// A date-time field: UINT32 FIT seconds read as Unix milliseconds.
[[nodiscard]] FieldDescription dateTimeField(int number, std::string name);

/// The common field 253, "timestamp" (class TimestampField).
[[nodiscard]] FieldDescription timestampField();

/// The common field 254, "message_index" (class MessageIndexField).
[[nodiscard]] FieldDescription messageIndexField();

/// A sub-field; `references` maps reference field numbers to the values that select it.
[[nodiscard]] SubField subField(std::string name,
                                BaseType type,
                                std::vector<ReferenceCondition> references,
                                double scale = 1,
                                double offset = 0);

/// The messages that sum up a stretch of an activity. They record much the same totals, averages
/// and maxima, each under its own field numbers.
enum class SummaryMessage {
    Session,
    Lap,
    SegmentLap,
};

/// `message`'s fields: message index and timestamp, then its `ownFields` and the summary fields
/// it shares with the other summary messages, in field number order.
[[nodiscard]] std::vector<FieldDescription>
summaryMessageFields(SummaryMessage message, std::vector<FieldDescription> ownFields);

/// "hrv_value" → "HrvValue".
[[nodiscard]] std::string upperCamelCase(const std::string &snakeCase);

/// The 119 messages of the profile.
[[nodiscard]] std::vector<MessageIndexRow> messageIndexRows();

// Groups of field rows; each lives in its own source.
[[nodiscard]] std::vector<MessageRows> activityMessageRows();
[[nodiscard]] std::vector<MessageRows> bikeProfileMessageRows();
[[nodiscard]] std::vector<MessageRows> courseMessageRows();
[[nodiscard]] std::vector<MessageRows> dailyHealthMessageRows();
[[nodiscard]] std::vector<MessageRows> developerDataMessageRows();
[[nodiscard]] std::vector<MessageRows> deviceMessageRows();
[[nodiscard]] std::vector<MessageRows> diveMessageRows();
[[nodiscard]] std::vector<MessageRows> eventMessageRows();
[[nodiscard]] std::vector<MessageRows> fileMessageRows();
[[nodiscard]] std::vector<MessageRows> goalMessageRows();
[[nodiscard]] std::vector<MessageRows> healthSensorMessageRows();
[[nodiscard]] std::vector<MessageRows> heartRateMessageRows();
[[nodiscard]] std::vector<MessageRows> lapMessageRows();
[[nodiscard]] std::vector<MessageRows> monitoringMessageRows();
[[nodiscard]] std::vector<MessageRows> recordMessageRows();
[[nodiscard]] std::vector<MessageRows> segmentMessageRows();
[[nodiscard]] std::vector<MessageRows> sensorAntMessageRows();
[[nodiscard]] std::vector<MessageRows> sensorLogMessageRows();
[[nodiscard]] std::vector<MessageRows> sessionMessageRows();
[[nodiscard]] std::vector<MessageRows> setAndTankMessageRows();
[[nodiscard]] std::vector<MessageRows> shotJumpClimbMessageRows();
[[nodiscard]] std::vector<MessageRows> splitMessageRows();
[[nodiscard]] std::vector<MessageRows> totalsAndWeightMessageRows();
[[nodiscard]] std::vector<MessageRows> userSettingsMessageRows();
[[nodiscard]] std::vector<MessageRows> weatherAndWatchMessageRows();
[[nodiscard]] std::vector<MessageRows> workoutMessageRows();

} // namespace tavrolo::fit::profile
