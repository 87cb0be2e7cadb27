#pragma once

#include "features/agent_chat/chat_message.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::agent_chat {

/// When a message view shows its running-tool line: only once a tool has run for 150 ms
/// without a result, so quick tools never flash it. The timer runs on the shared clock and is
/// cancelled when the tool changes, its result arrives or this goes away.
class ToolProgressDelay final
{
public:
    static constexpr int delayMs = 150;

    /// `onChange` runs when the line appears or goes without a message update (the timer).
    explicit ToolProgressDelay(std::function<void()> onChange);
    ~ToolProgressDelay();
    ToolProgressDelay(const ToolProgressDelay &) = delete;
    ToolProgressDelay &operator=(const ToolProgressDelay &) = delete;

    /// Follows the message's new value.
    void follow(const AgentMessage &message);

    [[nodiscard]] bool showing() const { return m_showing; }

private:
    void cancel();
    void start();
    [[nodiscard]] bool hasResultOf(const QString &toolName) const;

    std::function<void()> m_onChange;
    std::shared_ptr<runtime::Clock> m_clock;
    int m_timer = 0;
    std::optional<QString> m_tracked;
    QStringList m_resultNames;
    bool m_showing = false;
};

} // namespace tavrolo::agent_chat
