#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

// The biomechanics section's figures: mean running and cycling dynamics as rated tiles.
namespace tavrolo::training_details_view {

enum class TileTone { Good, Fair, Warning };

struct BiomechanicsTile
{
    QString label;
    QString text;
    TileTone tone;

    bool operator==(const BiomechanicsTile &) const = default;
};

struct BiomechanicsCards
{
    std::vector<BiomechanicsTile> running; // "Running Dynamics", empty when no data
    std::vector<BiomechanicsTile> cycling; // "Cycling Dynamics", empty when no data
};

/// Percent of a step spent in the air; none for a non-positive input. A cadence below 130
/// counts strides and is doubled.
[[nodiscard]] std::optional<double> flightRatioPercent(double cadence, double groundContactMs);

/// Both cards of a session; neither for a session that is not running or cycling.
[[nodiscard]] BiomechanicsCards biomechanicsCards(const training::TrainingSession &session);

} // namespace tavrolo::training_details_view
