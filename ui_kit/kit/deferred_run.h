#pragma once

#include <functional>

class QObject;

namespace tavrolo::kit {

/// Runs an action at the next turn of the event loop, once however often it is asked for
/// before then: a change may come from inside a control that the action replaces. Nothing runs
/// once the context is gone.
class DeferredRun final
{
public:
    DeferredRun(QObject *context, std::function<void()> action);

    void request();

private:
    QObject *m_context;
    std::function<void()> m_action;
    bool m_pending = false;
};

} // namespace tavrolo::kit
