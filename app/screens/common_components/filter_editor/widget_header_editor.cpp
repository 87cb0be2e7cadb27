/*
 * Builds the header section of a widget editor and keeps its controls in step with a small state
 * object. User input goes into that state, which emits a changed definition to the owner; the
 * owner's answer returns through setSpec(). Both directions end in sync(), which brings the
 * checkbox and the revealed title field in line with the state.
 */
#include "screens/common_components/filter_editor/widget_header_editor.h"

#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/input/tavrolo_text_field_with_save.h"
#include "ui_kit/kit/size_reveal.h"
#include "ui_kit/kit/theme_service.h"

#include <QVBoxLayout>

namespace tavrolo::filter_editor {

kit::TavroloTextFieldWithSaveOptions headerTitleFieldOptions(WidgetHeaderEditorState *state)
{
    // The title is read once, when the options are built; later titles have to be passed to the
    // field, as setSpec() does.
    return {.initialValue = state->spec().title(),
            .onSave = [state](const QString &title) { state->saveTitle(title); },
            .label = QStringLiteral("Title"),
            .hint = QStringLiteral("Title"),
            .submitOnEnter = true};
}

WidgetHeaderEditor::WidgetHeaderEditor(widget_spec::TavroloWidgetSpecV2 spec,
                                       WidgetHeaderEditorState::SpecChanged onChanged,
                                       QWidget *parent)
    : QWidget(parent)
    , m_state(std::move(spec), std::move(onChanged))
{
    setObjectName(QStringLiteral("widgetHeaderEditor"));
    // The field's save action keeps a pointer to m_state, so it must be the member itself and not
    // a temporary copy.
    m_title = new kit::TavroloTextFieldWithSave(headerTitleFieldOptions(&m_state));
    auto *titleBox = new QWidget;
    auto *titleLayout = new QVBoxLayout(titleBox);
    titleLayout->setContentsMargins(16, 12, 16, 4);
    titleLayout->addWidget(m_title);
    m_titleReveal =
        new kit::SizeReveal(titleBox, Qt::Vertical, nullptr, kit::MotionKind::CardExpand);
    m_showTitle = kit::FormRow::checkbox(
        QStringLiteral("Show title"),
        [this](bool shown) {
            // The field follows the box before the new definition comes back.
            m_state.setShowTitle(shown);
            sync(true);
        },
        m_state.showsTitleField(),
        QStringLiteral("widgetHeaderShowTitle"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new kit::IosSettingsSection(
        {.header = QStringLiteral("Header"), .children = {m_titleReveal, m_showTitle}}));
    column->addSpacing(8);
    column->addWidget(
        kit::makeFilledDivider(kit::ThemeService::current().app.scheme.outlineVariant, this));
    // Must come last, since sync() uses the checkbox row and the reveal. The first state is
    // applied without animation, so a visible title does not grow in when the editor opens.
    sync(false);
}

void WidgetHeaderEditor::setSpec(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    // Taken as a copy before the state is replaced; afterwards the old title could no longer be
    // compared.
    const QString previousTitle = m_state.spec().title();
    m_state.setSpec(spec);
    // A definition that differs only elsewhere, for example in hideHeader, leaves the title field
    // untouched.
    if (spec.title() != previousTitle)
        m_title->setInitialValue(spec.title());
    sync(true);
}

void WidgetHeaderEditor::sync(bool animate)
{
    // Each control is written only when it disagrees with the state, so a change that began at the
    // checkbox does not set the checkbox again.
    const bool shown = m_state.showsTitleField();
    if (m_showTitle->checkboxControl()->value() != shown)
        m_showTitle->checkboxControl()->setValue(shown);
    if (m_titleReveal->isRevealed() != shown)
        m_titleReveal->setRevealed(shown, animate);
}

} // namespace tavrolo::filter_editor
