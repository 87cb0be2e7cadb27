#pragma once

#include "common/date_time.h"
#include "ui_kit/content_widgets/workout_step_data.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::content_widgets {

struct TemplateTagData
{
    QString name;
    std::optional<QString> colorHex{};

    [[nodiscard]] nlohmann::ordered_json toMap() const;

    bool operator==(const TemplateTagData &) const = default;
};

/// The display form of one structured workout template.
struct TrainingSessionTemplateData
{
    QString id;
    QString title;
    std::optional<QString> description{};
    QString workoutType;
    std::optional<double> totalTimePlanned{}; ///< hours
    std::optional<double> distancePlanned{};  ///< metres
    std::optional<double> tssPlanned{};
    std::optional<double> ifPlanned{};
    std::optional<double> caloriesPlanned{};
    std::optional<double> elevationGainPlanned{}; ///< metres
    std::vector<WorkoutStepData> structure{};
    std::optional<QString> structureDisplayUnit{};
    std::vector<TemplateTagData> tags{};
    common::DateTime createdDate{};
    std::optional<common::DateTime> modifiedDate{};

    [[nodiscard]] nlohmann::ordered_json toMap() const;

    bool operator==(const TrainingSessionTemplateData &) const = default;
};

struct TrainingSessionTemplateConfiguration
{
    QString templateId;
    bool embeddedInCard = false;

    /// {"templateId": id}, with "embeddedInCard": true only when the flag is set.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const TrainingSessionTemplateConfiguration &) const = default;
};

/// Which parts of a template fit a dashboard tile of a height, top to bottom.
struct TemplateTileParts
{
    bool strip = false;
    bool metrics = false;
    bool description = false;
    bool tags = false;
    double extraStripHeight = 24.0; ///< the strip is this plus 36 high
};

/// The tile's height budget; an infinite height shows everything there is.
[[nodiscard]] TemplateTileParts templateTileParts(const TrainingSessionTemplateData &data,
                                                  double height);

} // namespace tavrolo::content_widgets
