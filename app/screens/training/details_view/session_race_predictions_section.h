#pragma once

#include "common/date_time.h"
#include "features/training/race/race_auto_detect.h"
#include "features/training/race/riegel_predictor.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::training_details_view {

/// "7:05" under an hour, "1:07:05" from it.
[[nodiscard]] QString formatPredictedRaceTime(common::Microseconds time);

/// What the race predictions section shows and does.
struct RacePredictionsInputs
{
    std::vector<race::RacePrediction> predictions;
    std::function<void()> onViewResults;
    /// The detected distance's label, such as "10K".
    std::optional<QString> detectedRace{};
    /// The banner shows only with both the label and this action.
    std::function<void()> onAddAsRace{};
};

/// "RACE PREDICTIONS": a tile per predicted distance, the detected-race banner and the way to
/// the race results; hidden without predictions.
class SessionRacePredictionsSection final : public QWidget
{
    Q_OBJECT

public:
    explicit SessionRacePredictionsSection(RacePredictionsInputs inputs, QWidget *parent = nullptr);
};

} // namespace tavrolo::training_details_view
