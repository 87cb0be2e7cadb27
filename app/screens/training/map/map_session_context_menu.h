#pragma once

#include "features/training/session_routes/training_session_with_tags.h"

#include <QPoint>

#include <functional>

class QWidget;

namespace tavrolo::training_map {

/// The context menu of one session on a map.
struct MapSessionContextMenu
{
    /// "Show training session" and, where offered, "Show full screen", anchored at the global
    /// position `offset` in the window of `context`.
    static void show(QWidget *context,
                     std::function<void()> onShowSession,
                     std::function<void()> onShowFullScreen,
                     QPoint offset,
                     const session_routes::TrainingSessionWithTags &session);
};

} // namespace tavrolo::training_map
