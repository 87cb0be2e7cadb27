#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace tavrolo::agent {

/// One step of a running tool, as a progress view would show it.
struct ToolExecutionProgressEvent
{
    QString toolName;
    std::optional<QString> toolCallId{};
    QString message;
};

/// The process's broadcast channel of tool progress, registered under its type at start-up.
/// No tool publishes on it yet: a listener simply receives nothing.
class ToolExecutionProgressController final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void progress(const tavrolo::agent::ToolExecutionProgressEvent &event);
};

} // namespace tavrolo::agent
