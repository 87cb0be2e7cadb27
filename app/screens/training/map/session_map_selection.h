#pragma once

#include "common/date_time.h"
#include "features/training/model/training_session.h"
#include "ui_kit/maps/geo_point.h"

#include <QPointer>

#include <optional>

namespace tavrolo::training_notifiers {
class SessionSelectionNotifier;
}

namespace tavrolo::training_map {

/// The span picked by tapping the track twice: the first tap marks "A" and starts the shared
/// selection, the second marks "B" and ends it; the next tap clears both and starts again.
class SessionMapTapSelection final
{
public:
    /// `notifier` may be null (no charts share the selection) or go away at any time.
    explicit SessionMapTapSelection(training_notifiers::SessionSelectionNotifier *notifier);

    enum class TapOutcome { started, ended };

    TapOutcome tap(const training::TrainingSession &session, const maps::GeoPoint &point);

    /// Clears both markers and the shared selection.
    void clear();

    /// The shared selection changed elsewhere: without a start the markers go.
    void sharedSelectionChanged();

    [[nodiscard]] bool isSelecting() const { return m_isSelecting; }

    [[nodiscard]] const std::optional<common::DateTime> &startTime() const
    {
        return m_selectionStartTime;
    }

    [[nodiscard]] const std::optional<maps::GeoPoint> &startPoint() const
    {
        return m_selectionStartPoint;
    }

    [[nodiscard]] const std::optional<maps::GeoPoint> &endPoint() const
    {
        return m_selectionEndPoint;
    }

private:
    QPointer<training_notifiers::SessionSelectionNotifier> m_notifier;
    bool m_isSelecting = false;
    std::optional<common::DateTime> m_selectionStartTime;
    std::optional<maps::GeoPoint> m_selectionStartPoint;
    std::optional<maps::GeoPoint> m_selectionEndPoint;
};

} // namespace tavrolo::training_map
