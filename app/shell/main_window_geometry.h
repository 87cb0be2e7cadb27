#pragma once

#include <QRect>
#include <QString>

#include <optional>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::shell {

/// The main window's place as it was left: its normal (not maximised) rectangle and whether it
/// was maximised.
struct StoredWindowGeometry
{
    QRect normal;
    bool maximized = false;

    bool operator==(const StoredWindowGeometry &) const = default;
};

/// Where the main window opens: its normal rectangle, its least size and whether it opens
/// maximised.
struct MainWindowPlacement
{
    QRect normal;
    QSize minimum;
    bool maximized = false;

    bool operator==(const MainWindowPlacement &) const = default;
};

/// The first start: 1280 × 1000 at the top centre, then maximised; later starts: the stored
/// rectangle and state. Either way the window fits the screen's available area (a window the
/// platform does not maximise, or one left on a screen since removed, stays whole in view),
/// and it is never smaller than 1000 × 800.
[[nodiscard]] MainWindowPlacement
mainWindowPlacement(const std::optional<StoredWindowGeometry> &stored, const QRect &available);

/// The stored geometry, none when absent or unreadable.
[[nodiscard]] std::optional<StoredWindowGeometry>
readWindowGeometry(const platform::PreferencesStore &preferences);

enum class GeometryWrite {
    /// While the window runs: the disk is not waited on, so a slow disk holds no frame.
    InBackground,
    /// As the window closes: on disk before the application ends.
    AtOnce,
};

void writeWindowGeometry(platform::PreferencesStore &preferences,
                         const StoredWindowGeometry &geometry,
                         GeometryWrite write = GeometryWrite::AtOnce);

inline constexpr const char *windowGeometryKey = "main_window_geometry";
inline constexpr const char *windowMaximizedKey = "main_window_maximized";

} // namespace tavrolo::shell
