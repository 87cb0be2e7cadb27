/*
 * Moves the side card between closed, adding and editing, setting both fields before changed is
 * emitted, so a listener never finds adding with a tag still selected.
 */
#include "screens/settings/ui/settings_tags_page_controller.h"

namespace tavrolo::settings_ui {

void SettingsTagsPageController::startAdding()
{
    m_selectedTag.reset();
    m_isAdding = true;
    emit changed();
}

void SettingsTagsPageController::startEditing(database::AbstractTag tag)
{
    m_selectedTag = std::move(tag);
    m_isAdding = false;
    emit changed();
}

void SettingsTagsPageController::cancelEditing()
{
    m_selectedTag.reset();
    m_isAdding = false;
    emit changed();
}

} // namespace tavrolo::settings_ui
