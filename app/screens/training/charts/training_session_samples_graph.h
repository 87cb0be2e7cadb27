#pragma once

#include "features/training/data/athlete_settings.h"
#include "screens/training/charts/chart_rows.h"

#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavrolo::kit {
class ChipFrame;
}

namespace tavrolo::training_charts {

class TrainingSessionSamplesGraphNotifier;

/// What the samples graph shows; fixed for its lifetime.
struct SamplesGraphInputs
{
    /// Sorted by time.
    std::shared_ptr<const ChartRows> samples{};
    /// Carried along; nothing in the graph reads them.
    std::optional<training::AthleteSettings> athleteSettings{};
    QString title{};
    common::DateTime startTime{};
    common::DateTime endTime{};
};

/// A fixed set of chart rows as one line chart with a title, a chip per variable that shows or
/// hides it and picks its axis, and the statistics of the shown variables.
class TrainingSessionSamplesGraph final : public QWidget
{
    Q_OBJECT

public:
    explicit TrainingSessionSamplesGraph(SamplesGraphInputs inputs, QWidget *parent = nullptr);
    ~TrainingSessionSamplesGraph() override;

    [[nodiscard]] TrainingSessionSamplesGraphNotifier &notifier() { return *m_notifier; }

    [[nodiscard]] QSize sizeHint() const override { return {720, 560}; }

private:
    void rebuild();
    void buildFrame();

    SamplesGraphInputs m_inputs;
    TrainingSessionSamplesGraphNotifier *m_notifier;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_body = nullptr;
    QHash<QString, kit::ChipFrame *> m_chips;
};

/// The samples graph as the detail window hosts it.
[[nodiscard]] QWidget *makeSamplesGraphWrapper(SamplesGraphInputs inputs);

} // namespace tavrolo::training_charts
