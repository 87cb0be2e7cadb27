#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>
#include <vector>

namespace tavrolo::lanes {

/// Where the lanes of a lane view go on its page.
struct LanePagePlacement
{
    /// Per column, the rectangle of each of its lanes.
    std::vector<std::vector<QRect>> lanes;
    std::optional<QRect> addLane{};
    int height = 0;
};

/// The page's geometry as a pure function: columns of lane width + 16 side by side, centred,
/// each lane with 8 around it, the add-lane button centred below (at most a lane wide), then the
/// bottom padding. `laneHeights` per column, top to bottom.
[[nodiscard]] LanePagePlacement placeLanePage(int pageWidth,
                                              int laneWidth,
                                              const std::vector<std::vector<int>> &laneHeights,
                                              std::optional<QSize> addLane,
                                              int bottomPadding);

/// The scrolled page of a lane view: the lanes (and the add-lane button, or the empty state) are
/// its direct children, placed by placeLanePage. Moving a lane to another column only moves it,
/// so nothing is reparented or styled again when the width changes.
class LanePage final : public QWidget
{
    Q_OBJECT

public:
    explicit LanePage(QWidget *parent = nullptr);

    void arrange(int laneWidth,
                 std::vector<std::vector<QWidget *>> columns,
                 QWidget *addLane,
                 QWidget *emptyState,
                 int bottomPadding);

    [[nodiscard]] QSize sizeHint() const override { return {0, m_height}; }

    [[nodiscard]] QSize minimumSizeHint() const override { return {0, m_height}; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    int m_laneWidth = 0;
    std::vector<std::vector<QWidget *>> m_columns;
    QWidget *m_addLane = nullptr;
    QWidget *m_emptyState = nullptr;
    int m_bottomPadding = 0;
    int m_height = 0;
    bool m_placing = false;
};

} // namespace tavrolo::lanes
