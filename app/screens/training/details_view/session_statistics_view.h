#pragma once

#include <QWidget>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_details_view {

/// "STATISTICS": min, max and average of each metric with data; hidden when none has.
class SessionStatisticsView final : public QWidget
{
    Q_OBJECT

public:
    SessionStatisticsView(const training::TrainingSession &session,
                          bool miles,
                          QWidget *parent = nullptr);
};

} // namespace tavrolo::training_details_view
