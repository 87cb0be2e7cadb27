#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <functional>

namespace tavrolo::query_widgets::internal {

/// What every widget editor's state holds without its views: the definition being edited and
/// the owner told of each edit.
class WidgetEditorState
{
public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    [[nodiscard]] const widget_spec::TavroloWidgetSpecV2 &spec() const { return m_spec; }

protected:
    WidgetEditorState(widget_spec::TavroloWidgetSpecV2 spec, SpecChanged onChanged)
        : m_spec(std::move(spec))
        , m_onChanged(std::move(onChanged))
    {}

    /// An edit: the definition the next edit builds on, handed to the owner.
    void emitChanged(widget_spec::TavroloWidgetSpecV2 spec)
    {
        m_spec = std::move(spec);
        if (m_onChanged)
            m_onChanged(m_spec);
    }

    widget_spec::TavroloWidgetSpecV2 m_spec;
    SpecChanged m_onChanged;
};

} // namespace tavrolo::query_widgets::internal
