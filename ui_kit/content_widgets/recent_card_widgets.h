#pragma once

#include "ui_kit/content_widgets/recent_cards_data.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace tavrolo::content_widgets {

struct TrainingCardInputs
{
    std::vector<TrainingCardData> sessions{}; ///< in the order to show
    int maxItems = 1;
    std::function<void(const TrainingCardData &)> onSessionTap{};
};

/// The latest training: a summary card of one session, a list card of several, or a notice
/// when there is none.
class TrainingCardWidget final : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto emptyText = "No recent training sessions";

    explicit TrainingCardWidget(TrainingCardInputs inputs, QWidget *parent = nullptr);
};

/// One night of sleep as a summary card; it has no tap action.
class SleepCardWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit SleepCardWidget(const SleepCardData &night, QWidget *parent = nullptr);
};

} // namespace tavrolo::content_widgets
