#pragma once

#include "common/date_time.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tavrolo::agent_chat {

// What the chat's attachment chips and picker read of four attachment kinds: the fields their
// one-line previews are made of.

struct TrainingSessionAttachment
{
    std::optional<QString> sportType;
    common::DateTime startTime;
    /// The session's id, also the attachment's.
    QString sessionId{};
    std::optional<common::DateTime> endTime{};
    double distanceMeters = 0.0;
    /// Whole minutes, cut.
    std::int64_t durationMinutes = 0;
    QString integration{};
    std::optional<QStringList> tags{};

    bool operator==(const TrainingSessionAttachment &) const = default;
};

struct SleepDataAttachment
{
    common::DateTime sleepStart;
    /// The attachment's id and the night's id, the same text.
    QString id{};
    QString sleepSessionId{};
    std::optional<common::DateTime> sleepEnd{};
    /// Whole minutes, cut.
    std::int64_t totalSleepMinutes = 0;
    std::optional<std::int64_t> sleepScore{};
    std::optional<QString> sleepQuality{};
    QString integration{};
    std::optional<QStringList> tags{};

    bool operator==(const SleepDataAttachment &) const = default;
};

struct DailyActivityAttachment
{
    common::DateTime date;
    QString integration{};
    std::int64_t steps = 0;
    std::int64_t caloriesBurned = 0;
    std::int64_t activeMinutes = 0;
    std::optional<QStringList> tags{};

    bool operator==(const DailyActivityAttachment &) const = default;
};

struct PlannedTrainingSessionAttachment
{
    QString sessionName;
    common::DateTime scheduledDate;
};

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
