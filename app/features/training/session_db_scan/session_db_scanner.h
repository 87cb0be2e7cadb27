#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::session_db_scan {

/// Groups of sessions, as positions in the scanner's session list.
struct DBScanResult
{
    /// Each group in the order found, its sessions in the order they joined.
    std::vector<std::vector<std::size_t>> groups;
    /// Sessions that take part but joined no group, in list order.
    std::vector<std::size_t> ungrouped;

    bool operator==(const DBScanResult &) const = default;
};

/// The map's defaults.
inline constexpr double defaultEpsilonMeters = 100.0;
inline constexpr int defaultMinPoints = 2;

/// Groups the sessions shown on a map that follow the same route. Only sessions with position
/// samples take part; every one that does appears exactly once, in a group or as ungrouped.
class SessionDBScanner final
{
public:
    /// Whether two entries of the list are the same entry (the map compares sessions and their
    /// tags); by default, equal sessions.
    using SameEntry = std::function<bool(std::size_t, std::size_t)>;

    /// `sessions` must outlive the scanner.
    explicit SessionDBScanner(std::span<const training::TrainingSession> sessions,
                              double epsilon = defaultEpsilonMeters,
                              int minPoints = defaultMinPoints,
                              SameEntry sameEntry = {});

    /// A density scan (DBSCAN) over start positions: sessions whose first position lies within
    /// `epsilon` metres of a core session's join its group.
    [[nodiscard]] DBScanResult scan() const;

    /// Greedy grouping by route shape: each free session gathers the other free sessions whose
    /// sampled route is similar to its own; a gathering of at least `minPoints` sessions
    /// becomes a group.
    [[nodiscard]] DBScanResult scanUsingRouteSimilarity() const;

private:
    std::span<const training::TrainingSession> m_sessions;
    double m_epsilon;
    int m_minPoints;
    SameEntry m_sameEntry;
};

} // namespace tavrolo::session_db_scan
