#pragma once

#include "ui_kit/content_widgets/recent_cards_data.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_details_view {

/// The dashboard card's values of a session. The distance is in metres: stored sessions labelled
/// "km" already hold metres and stay as they are, "mi" is multiplied by 1609.344, any other
/// unit text is taken as metres. Zero values are absent.
[[nodiscard]] content_widgets::TrainingCardData
trainingCardDataFromSession(const training::TrainingSession &session);

/// "h:mm:ss" with hours unbounded, zero-padded to eight characters: "01:02:03", "12:00:05".
[[nodiscard]] QString sessionCardDurationText(std::chrono::microseconds duration);

/// The session card's three label-and-value blocks: duration, average heart rate, distance.
struct SessionCardValue
{
    QString label;
    QString value;

    bool operator==(const SessionCardValue &) const = default;
};

[[nodiscard]] std::vector<SessionCardValue>
sessionCardValues(const training::TrainingSession &session);

/// The session shown by the recent-training card: the one with the newest start; none for an
/// empty list.
[[nodiscard]] std::optional<std::size_t>
newestSessionIndex(const std::vector<training::TrainingSession> &sessions);

} // namespace tavrolo::training_details_view
