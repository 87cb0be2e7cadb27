#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::content_widgets {

/// One step of a workout template as the UI library shows it.
struct WorkoutStepData
{
    QString name;
    QString intensityClass; ///< "warmUp", "active", "rest", "coolDown"
    double lengthValue = 0.0;
    QString lengthUnit; ///< "second", "meter", "kilometer", "mile", "yard", "repetition"
    std::optional<QString> intensityTarget{};
    std::optional<std::vector<WorkoutStepData>> subSteps{}; ///< the body of a repeat block
    std::optional<int> repeatCount{};

    [[nodiscard]] nlohmann::ordered_json toMap() const;

    bool operator==(const WorkoutStepData &) const = default;
};

} // namespace tavrolo::content_widgets
