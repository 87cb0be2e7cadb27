#pragma once

#include "navigation/command.h"

#include <QAbstractListModel>

#include <vector>

namespace tavrolo::navigation {

/// The palette's shown commands as list rows; the delegate paints them from the commands.
class CommandListModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setCommands(std::vector<CommandRef> commands);

    [[nodiscard]] const CommandRef &commandAt(int row) const
    {
        return m_commands[static_cast<std::size_t>(row)];
    }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<CommandRef> m_commands;
};

} // namespace tavrolo::navigation
