#pragma once

#include "screens/training/charts/window_statistics.h"

#include <QFrame>

#include <functional>
#include <vector>

namespace tavrolo::training_charts {

/// What the snapshot card shows of a selection.
struct SnapshotCardContent
{
    /// "Snapshot - 10:00:00 to 10:05:00".
    QString title{};
    std::vector<WindowStatistic> statistics{};
    /// The preview; the card takes it.
    QWidget *preview = nullptr;
    std::function<void()> onOpenInDetailView{};
    std::function<void()> onClear{};
};

/// The statistics and preview of the selected window above the chart: the title with the
/// "Open in detail view" and clear buttons, the 110 px preview and the statistics.
class SnapshotCard final : public QFrame
{
    Q_OBJECT

public:
    explicit SnapshotCard(SnapshotCardContent content, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tavrolo::training_charts
