#pragma once

#include "navigation/command.h"

#include <QObject>

#include <memory>
#include <vector>

namespace tavrolo::navigation {

using CommandList = std::shared_ptr<const std::vector<CommandRef>>;

/// The shell's global command list, set on every build of its root. Tells its dependents only
/// when it is given a different list object, however equal the content.
class CommandProvider final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] const CommandList &commands() const { return m_commands; }

    void setCommands(CommandList commands);

signals:
    void changed();

private:
    CommandList m_commands;
};

} // namespace tavrolo::navigation
