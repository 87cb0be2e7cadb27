#pragma once

#include "features/training/model/training_session.h"
#include "features/training/session_routes/tag_model.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

namespace tavrolo::session_routes {

/// A stored training session with the tags assigned to it.
class TrainingSessionWithTags final
{
public:
    TrainingSessionWithTags(training::TrainingSession trainingSession, std::vector<TagModel> tags);

    [[nodiscard]] const training::TrainingSession &trainingSession() const
    {
        return m_trainingSession;
    }

    [[nodiscard]] const std::vector<TagModel> &tags() const { return m_tags; }

    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;

    /// Equal sessions and equal tags in the same order.
    bool operator==(const TrainingSessionWithTags &other) const;

private:
    training::TrainingSession m_trainingSession;
    std::vector<TagModel> m_tags;
};

std::size_t qHash(const TrainingSessionWithTags &value, std::size_t seed = 0);

} // namespace tavrolo::session_routes
