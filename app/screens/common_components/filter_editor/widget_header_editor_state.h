#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <functional>

namespace tavrolo::filter_editor {

/// The header section of widget editors: the title and whether the header shows.
class WidgetHeaderEditorState final
{
public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    WidgetHeaderEditorState(widget_spec::TavroloWidgetSpecV2 spec, SpecChanged onChanged);

    [[nodiscard]] bool showsTitleField() const { return m_showTitleField; }

    [[nodiscard]] const widget_spec::TavroloWidgetSpecV2 &spec() const { return m_spec; }

    /// A definition from the owner; any difference resets the title field's visibility.
    void setSpec(const widget_spec::TavroloWidgetSpecV2 &spec);
    void saveTitle(const QString &title);
    /// The "Show title" box: shows or hides the field at once, then emits hideHeader.
    void setShowTitle(bool shown);

private:
    widget_spec::TavroloWidgetSpecV2 m_spec;
    SpecChanged m_onChanged;
    bool m_showTitleField;
};

} // namespace tavrolo::filter_editor
