#pragma once

#include "runtime/process_runner.h"

#include <functional>
#include <utility>
#include <vector>

namespace tavrolo::testing {

/// Records the programs it is asked to start or run; an awaited run answers what `answer`
/// gives for it (exit code 0 and no output when unset), on a later turn of the event loop.
class FakeProcessRunner final : public runtime::ProcessRunner
{
public:
    using Call = std::pair<QString, QStringList>;
    using Answer = std::function<runtime::ProcessResult(const QString &, const QStringList &)>;

    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        started.emplace_back(program, arguments);
        return startSucceeds;
    }

    QCoro::Task<runtime::ProcessResult>
    run(QString program, QStringList arguments, std::chrono::milliseconds timeout) override
    {
        ran.emplace_back(program, arguments);
        lastTimeout = timeout;
        runtime::ProcessResult result;
        result.exitCode = 0;
        if (answer)
            result = answer(program, arguments);
        co_return result;
    }

    bool startSucceeds = true;
    Answer answer;
    std::vector<Call> started;
    std::vector<Call> ran;
    std::chrono::milliseconds lastTimeout{0};
};

} // namespace tavrolo::testing
