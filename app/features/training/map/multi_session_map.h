#pragma once

#include "features/training/map/session_map_grouping.h"

#include <QWidget>

#include <functional>

namespace tavrolo::maps {
class SessionMapWidget;
class TileProvider;
} // namespace tavrolo::maps

namespace tavrolo::training_map {

/// The tracks of many sessions on one map, coloured by the configuration's mode over their
/// route groups. It feeds the session map and paints nothing itself.
class MultiSessionMap final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        MapSessions sessions;
        TrainingSessionMapConfiguration configuration{};
        bool darkTheme = false;
        std::function<void(const QString &sessionId)> onSessionTap{};
    };

    /// `tiles` is taken; the network tiles of OpenStreetMap when null.
    MultiSessionMap(Options options, maps::TileProvider *tiles, QWidget *parent = nullptr);

    /// The widget built anew by its owner: regroups only for another list or other values.
    void setOptions(Options options);

    [[nodiscard]] const SessionMapGrouping &grouping() const { return m_grouping; }

    /// How many times the grouping was built.
    [[nodiscard]] int groupingBuilds() const { return m_groupingBuilds; }

    [[nodiscard]] maps::SessionMapWidget *sessionMap() const { return m_map; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void regroupIfDue();

    Options m_options;
    SessionMapGrouping m_grouping;
    int m_groupingBuilds = 0;
    maps::SessionMapWidget *m_map = nullptr;
};

} // namespace tavrolo::training_map
