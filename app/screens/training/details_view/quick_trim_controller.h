#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/training/details_view/session_trim.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tavrolo::training_details_view {

/// The state of the quick trim view: the slider range follows every move, the chart's window
/// 80 ms after the last one, and the cut (on the worker pool, of a copy) 300 ms after it.
class QuickTrimController final : public QObject
{
    Q_OBJECT

public:
    static constexpr int windowDelayMs = 80;
    static constexpr int cutDelayMs = 300;

    using Range = std::pair<double, double>;

    /// `pool` may be null: the cut then runs on the caller's thread.
    QuickTrimController(training::TrainingSession session,
                        std::shared_ptr<runtime::Clock> clock,
                        std::shared_ptr<runtime::WorkerPool> pool,
                        QObject *parent = nullptr);
    ~QuickTrimController() override;

    [[nodiscard]] const training::TrainingSession &session() const { return m_session; }

    [[nodiscard]] const TrimSpan &span() const { return m_span; }

    [[nodiscard]] Range range() const { return m_range; }

    [[nodiscard]] Range chartWindow() const { return m_window; }

    [[nodiscard]] const std::optional<training::TrainingSession> &trimmed() const
    {
        return m_trimmed;
    }

    [[nodiscard]] bool canApply() const { return m_trimmed.has_value(); }

    /// "Original:": the session's duration and distance, as its page gives them.
    [[nodiscard]] QString originalText() const;
    /// "After trim:": the slider's window and the distance covered in it.
    [[nodiscard]] QString afterTrimText() const;
    /// The slider's two ends as clock times.
    [[nodiscard]] std::pair<common::DateTime, common::DateTime> rangeTimes() const;

    /// A slider move: the new fractions.
    void setRange(double start, double end);

    /// Called with every newly cut session.
    void setOnTrimmed(std::function<void(const training::TrainingSession &)> onTrimmed)
    {
        m_onTrimmed = std::move(onTrimmed);
    }

signals:
    void rangeChanged();
    void chartWindowChanged();
    void trimmedChanged();

private:
    void cut(Range range);

    training::TrainingSession m_session;
    std::shared_ptr<runtime::Clock> m_clock;
    std::shared_ptr<runtime::WorkerPool> m_pool;
    TrimSpan m_span;
    Range m_range{0.0, 1.0};
    Range m_window{0.0, 1.0};
    std::optional<training::TrainingSession> m_trimmed;
    std::function<void(const training::TrainingSession &)> m_onTrimmed;
    int m_windowTimer = 0;
    int m_cutTimer = 0;
    int m_cutGeneration = 0;
};

} // namespace tavrolo::training_details_view
