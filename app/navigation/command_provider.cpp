/*
 * Stores the new list pointer before signalling, so slots read the new list.
 */
#include "navigation/command_provider.h"

namespace tavrolo::navigation {

void CommandProvider::setCommands(CommandList commands)
{
    if (commands == m_commands)
        return;
    m_commands = std::move(commands);
    emit changed();
}

} // namespace tavrolo::navigation
