#pragma once

#include "features/planning/workout_step.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

namespace tavrolo::planning::internal {

/// Parsed step trees by their exact stored text, kept from one load to the next: steps are
/// immutable, so an unchanged column is not parsed again. Used from the reader threads.
class StepTreeCache final
{
public:
    using Trees = QHash<QString, std::vector<WorkoutStepPtr>>;

    [[nodiscard]] std::optional<std::vector<WorkoutStepPtr>> find(const QString &text) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_trees.constFind(text);
        if (found == m_trees.constEnd())
            return std::nullopt;
        return *found;
    }

    /// After a load: a load of every row keeps only the trees it used, any other adds its own.
    void keep(Trees used, bool everyRow)
    {
        const std::lock_guard lock(m_mutex);
        if (everyRow) {
            m_trees = std::move(used);
            return;
        }
        for (auto it = used.cbegin(); it != used.cend(); ++it)
            m_trees.insert(it.key(), it.value());
    }

private:
    mutable std::mutex m_mutex;
    Trees m_trees;
};

} // namespace tavrolo::planning::internal
