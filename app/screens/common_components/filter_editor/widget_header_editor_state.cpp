/*
 * Holds the last definition received and a separate visibility flag, and turns edits into changed
 * copies for the owner. An edit leaves m_spec as it is until the owner passes a definition to
 * setSpec().
 */
#include "screens/common_components/filter_editor/widget_header_editor_state.h"

namespace tavrolo::filter_editor {

using widget_spec::TavroloWidgetSpecV2;

WidgetHeaderEditorState::WidgetHeaderEditorState(TavroloWidgetSpecV2 spec, SpecChanged onChanged)
    : m_spec(std::move(spec))
    , m_onChanged(std::move(onChanged))
    , m_showTitleField(!m_spec.layout().hideHeader)
{}

void WidgetHeaderEditorState::setSpec(const TavroloWidgetSpecV2 &spec)
{
    // Receiving an equal definition again keeps a visibility the user has just chosen.
    if (spec == m_spec)
        return;
    m_spec = spec;
    m_showTitleField = !spec.layout().hideHeader;
}

void WidgetHeaderEditorState::saveTitle(const QString &title)
{
    if (m_onChanged)
        m_onChanged(m_spec.copyWith({.title = title}));
}

void WidgetHeaderEditorState::setShowTitle(bool shown)
{
    // Set before the callback, so an owner that answers at once through setSpec() has the last
    // word.
    m_showTitleField = shown;
    if (m_onChanged)
        m_onChanged(m_spec.copyWithLayout(
            [shown](widget_spec::WidgetLayout &layout) { layout.hideHeader = !shown; }));
}

} // namespace tavrolo::filter_editor
