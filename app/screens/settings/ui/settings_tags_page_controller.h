#pragma once

#include "data/database/abstract_tags_table.h"

#include <QObject>

#include <optional>

namespace tavrolo::settings_ui {

/// Which tag the tag page's side card edits: none and not adding while the card is closed.
class SettingsTagsPageController final : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] const std::optional<database::AbstractTag> &selectedTag() const
    {
        return m_selectedTag;
    }

    [[nodiscard]] bool isAdding() const { return m_isAdding; }

    [[nodiscard]] bool isCardOpen() const { return m_selectedTag.has_value() || m_isAdding; }

    void startAdding();
    void startEditing(database::AbstractTag tag);
    void cancelEditing();

signals:
    void changed();

private:
    std::optional<database::AbstractTag> m_selectedTag;
    bool m_isAdding = false;
};

} // namespace tavrolo::settings_ui
