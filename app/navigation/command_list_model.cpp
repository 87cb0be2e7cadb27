/*
 * Presents the palette's commands to Qt views as a flat list, one row for each command;
 * setCommands() replaces the whole list at once.
 */
#include "navigation/command_list_model.h"

#include "navigation/command_palette_rules.h"

namespace tavrolo::navigation {

void CommandListModel::setCommands(std::vector<CommandRef> commands)
{
    // The reset pair must enclose the change so that views drop their old rows and indexes.
    beginResetModel();
    m_commands = std::move(commands);
    endResetModel();
}

int CommandListModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children; only the invisible root has a count.
    return parent.isValid() ? 0 : static_cast<int>(m_commands.size());
}

QVariant CommandListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The list must hold no null entries, since the command is dereferenced directly.
    const Command &command = *m_commands[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return command.name;
    // The painted second line, for screen readers.
    if (role == Qt::AccessibleDescriptionRole)
        return commandSecondaryLine(command);
    return {};
}

} // namespace tavrolo::navigation
