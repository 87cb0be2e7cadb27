#pragma once

#include <QString>

#include <optional>

namespace tavrolo::settings {

/// The athlete settings form's choices of the acute and the chronic load metric; a planning
/// settings save writes them into the athlete settings. The athlete settings screens register
/// one; without it the save leaves the athlete settings alone.
class AthleteLoadMetricChoices
{
public:
    virtual ~AthleteLoadMetricChoices() = default;

    virtual void setChoices(std::optional<QString> acute, std::optional<QString> chronic) = 0;
    [[nodiscard]] virtual std::optional<QString> acuteLoadMetric() const = 0;
    [[nodiscard]] virtual std::optional<QString> chronicLoadMetric() const = 0;
};

} // namespace tavrolo::settings
