#pragma once

#include "common/date_time.h"
#include "features/agent_chat/chat_json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::agent_chat {

// Items of the user's own data attached to a chat message. Each record names the item and
// carries a few facts about it; its JSON is stored with the conversation, its context form is
// what the agent is told. Reading a record from JSON raises ChatDataError on a missing required
// key or a value of the wrong kind; the stored "id" and "metadata" are not read.

/// A tag of an attached item, as the item's store gives it.
using TagMap = Json;

struct TrainingSessionAttachment
{
    std::optional<QString> sportType;
    common::DateTime startTime;
    /// The session's id, also the attachment's; stored as "trainingSessionId".
    QString sessionId{};
    std::optional<common::DateTime> endTime{};
    /// Stored as "distance".
    std::optional<double> distanceMeters{};
    /// Whole minutes, cut.
    std::optional<std::int64_t> durationMinutes{};
    /// The source integration's name.
    std::optional<QString> integration{};
    std::optional<std::vector<TagMap>> tags{};

    bool operator==(const TrainingSessionAttachment &) const = default;

    [[nodiscard]] QString id() const { return sessionId; }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static TrainingSessionAttachment fromJson(const Json &map);
    [[nodiscard]] Json toContextJson() const;
    /// "Training: ", the sport (or "Session"), " • " and the start date.
    [[nodiscard]] QString getDisplayName() const;
};

struct SleepDataAttachment
{
    common::DateTime sleepStart;
    /// The attachment's id: the night's id, the same text as sleepSessionId.
    QString id{};
    QString sleepSessionId{};
    common::DateTime sleepEnd{};
    /// Whole minutes, cut.
    std::optional<std::int64_t> totalSleepMinutes{};
    std::optional<std::int64_t> sleepScore{};
    std::optional<QString> sleepQuality{};
    std::optional<QString> integration{};
    std::optional<std::vector<TagMap>> tags{};

    bool operator==(const SleepDataAttachment &) const = default;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static SleepDataAttachment fromJson(const Json &map);
    [[nodiscard]] Json toContextJson() const;
    /// "Sleep: " and the date of the sleep's start.
    [[nodiscard]] QString getDisplayName() const;
};

struct DailyActivityAttachment
{
    common::DateTime date;
    std::optional<QString> integration{};
    std::optional<std::int64_t> steps{};
    std::optional<std::int64_t> caloriesBurned{};
    std::optional<std::int64_t> activeMinutes{};
    std::optional<std::vector<TagMap>> tags{};

    bool operator==(const DailyActivityAttachment &) const = default;

    /// "daily_activity_" and the date as yyyy-MM-dd: always made from the date.
    [[nodiscard]] QString id() const;
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static DailyActivityAttachment fromJson(const Json &map);
    [[nodiscard]] Json toContextJson() const;
    /// "Activity: " and the date.
    [[nodiscard]] QString getDisplayName() const;
};

struct TrainingSessionTemplateAttachment
{
    QString templateId;
    QString templateName;
    std::optional<QString> workoutType{};
    std::optional<std::int64_t> phaseCount{};
    std::optional<QString> description{};

    bool operator==(const TrainingSessionTemplateAttachment &) const = default;

    [[nodiscard]] QString id() const { return templateId; }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static TrainingSessionTemplateAttachment fromJson(const Json &map);
    [[nodiscard]] Json toContextJson() const;
    /// "Template: " and the template's name.
    [[nodiscard]] QString getDisplayName() const;
};

struct PlannedTrainingSessionAttachment
{
    QString sessionName;
    common::DateTime scheduledDate;
    /// The planned session's id, also the attachment's.
    QString plannedSessionId{};
    std::optional<QString> templateId{};
    std::optional<QString> status{};
    std::optional<std::int64_t> estimatedDurationMinutes{};
    std::optional<QString> workoutType{};

    bool operator==(const PlannedTrainingSessionAttachment &) const = default;

    [[nodiscard]] QString id() const { return plannedSessionId; }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static PlannedTrainingSessionAttachment fromJson(const Json &map);
    [[nodiscard]] Json toContextJson() const;
    /// The session's name, " • " and its scheduled date.
    [[nodiscard]] QString getDisplayName() const;
};

/// The date part of a date-time as yyyy-MM-dd, without its time: the labels' date form.
[[nodiscard]] QString attachmentDateLabel(const common::DateTime &dateTime);

/// The one-line preview of an attachment (English only), its date in the active theme's date
/// pattern: "Run on 2025-03-05", "Training on ..." without a sport.
[[nodiscard]] QString previewText(const TrainingSessionAttachment &attachment);
/// "Sleep on " and the date of the sleep's start.
[[nodiscard]] QString previewText(const SleepDataAttachment &attachment);
/// "Daily activity on " and the date.
[[nodiscard]] QString previewText(const DailyActivityAttachment &attachment);
/// The session's name, " on " and its scheduled date.
[[nodiscard]] QString previewText(const PlannedTrainingSessionAttachment &attachment);

} // namespace tavrolo::agent_chat
