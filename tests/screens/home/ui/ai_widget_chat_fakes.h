#pragma once

#include "features/agent/widget_generation.h"

#include <QTimer>
#include <qcoro/qcorosignal.h>

#include <deque>
#include <vector>

namespace tavrolo::home::testing {

/// Answers each request with the next queued result once `gate` fires (at once while it is
/// not held).
class GatedWidgetUseCases final : public agent::GenerateWidgetUseCase,
                                  public agent::CopyWidgetWithAdditionsUseCase
{
public:
    std::deque<agent::WidgetCreationResult> answers;
    std::vector<agent::GenerateWidgetParams> generateCalls;
    std::vector<agent::CopyWidgetParams> copyCalls;
    bool hold = false;
    QTimer gate;

    GatedWidgetUseCases() { gate.setSingleShot(true); }

    void release()
    {
        // With hold cleared, later calls pass straight through; the zero timeout wakes the waiting
        // one from the event loop, not from inside release().
        hold = false;
        gate.start(0);
    }

    QCoro::Task<agent::WidgetCreationResult> call(agent::GenerateWidgetParams params) override
    {
        generateCalls.push_back(params);
        co_return co_await next();
    }

    QCoro::Task<agent::WidgetCreationResult> call(agent::CopyWidgetParams params) override
    {
        copyCalls.push_back(params);
        co_return co_await next();
    }

private:
    QCoro::Task<agent::WidgetCreationResult> next()
    {
        if (hold)
            co_await qCoro(&gate, &QTimer::timeout);
        // The queue must hold an answer by now, since front() on an empty deque is undefined.
        auto answer = std::move(answers.front());
        answers.pop_front();
        co_return answer;
    }
};

} // namespace tavrolo::home::testing
