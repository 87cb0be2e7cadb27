#pragma once

#include <QWidget>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_details_view {

/// A plain card of one session: its date in the theme's date pattern, its type, then duration,
/// average heart rate and distance. It has no tap action.
class TrainingSessionCard final : public QWidget
{
    Q_OBJECT

public:
    explicit TrainingSessionCard(const training::TrainingSession &session,
                                 QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tavrolo::training_details_view
