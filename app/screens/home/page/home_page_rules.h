#pragma once

#include "features/dashboard/dashboard.h"
#include "features/home/ai_composer_notifier.h"

#include <optional>
#include <utility>

namespace tavrolo::home {

/// What the home page's dashboard area shows.
enum class DashboardArea {
    PhoneList,
    /// No dashboard selected yet.
    Spinner,
    Lanes,
    Grid,
};

[[nodiscard]] DashboardArea dashboardAreaFor(bool isMobile,
                                             const std::optional<dashboard::Dashboard> &dashboard);

/// The docked AI composer stands over a desktop dashboard that has widgets while the composer
/// is at the bottom (no side panel).
[[nodiscard]] bool showsDockedComposer(bool isMobile, AiComposerPosition position, int widgetCount);

/// The space the grid and the lanes keep free below their content: the composer's measured
/// height while it is docked and no copy chat is open, else none.
[[nodiscard]] double dashboardBottomInset(bool dockedShown, bool copyChatOpen, double measured);

/// A new composer height is taken only when it moved by half a pixel or more.
[[nodiscard]] bool takesMeasuredHeight(double stored, double reported);

/// The lane and section the docked composer creates into: on a lane dashboard those of the
/// first widget by lane, section and order; (0, 0) on a grid dashboard, an empty one or none.
[[nodiscard]] std::pair<int, int>
dockedComposerTarget(const std::optional<dashboard::Dashboard> &dashboard);

/// Where the composer goes when a widget is attached on a desktop window: the split panel from
/// the bottom; an open panel keeps its mode.
[[nodiscard]] AiComposerPosition positionAfterAttach(AiComposerPosition position);

/// "lane_<lane>_section_<section>": the key of the creator chat of a section.
[[nodiscard]] QString creatorKey(int lane, int section);

} // namespace tavrolo::home
