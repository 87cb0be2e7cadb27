#pragma once

#include "screens/common_components/filter_editor/widget_header_editor_state.h"
#include "ui_kit/kit/input/tavrolo_text_field_with_save.h"

#include <QWidget>

namespace tavrolo::kit {
class FormRow;
class SizeReveal;
} // namespace tavrolo::kit

namespace tavrolo::filter_editor {

/// The header's title field: "Title" with a save action (and Enter) that hands the title to
/// `state`. Every widget editor's header uses it; the state outlives the field.
[[nodiscard]] kit::TavroloTextFieldWithSaveOptions
headerTitleFieldOptions(WidgetHeaderEditorState *state);

/// The first section of widget editors: "Header" with the title field (grown in and out over
/// 300 ms) and the "Show title" row, then 8 px and a divider.
class WidgetHeaderEditor final : public QWidget
{
    Q_OBJECT

public:
    WidgetHeaderEditor(widget_spec::TavroloWidgetSpecV2 spec,
                       WidgetHeaderEditorState::SpecChanged onChanged,
                       QWidget *parent = nullptr);

    /// The owner's widget definition after a change; any difference resets the field's visibility.
    void setSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

    [[nodiscard]] const WidgetHeaderEditorState &state() const { return m_state; }

    [[nodiscard]] kit::TavroloTextFieldWithSave *titleField() const { return m_title; }

    [[nodiscard]] kit::SizeReveal *titleReveal() const { return m_titleReveal; }

    [[nodiscard]] kit::FormRow *showTitleRow() const { return m_showTitle; }

private:
    void sync(bool animate);

    WidgetHeaderEditorState m_state;
    kit::TavroloTextFieldWithSave *m_title;
    kit::SizeReveal *m_titleReveal;
    kit::FormRow *m_showTitle;
};

} // namespace tavrolo::filter_editor
