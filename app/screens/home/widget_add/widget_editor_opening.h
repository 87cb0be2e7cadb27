#pragma once

#include "features/home/widget_editor_opener.h"
#include "runtime/runtime_fwd.h"

#include <QRect>

namespace tavrolo::home_widget_add {

/// Opens the add and edit widget editor for the home page: the framed dialog in the window's
/// overlay, or a pushed page in the phone form. The caller's save completes before the editor
/// closes; the close button and the page's back step close it without saving.
class AddEditWidgetOpener final : public home::WidgetEditorOpener
{
public:
    explicit AddEditWidgetOpener(runtime::ServiceRegistry &registry);

    QCoro::Task<void> openAddWidgetEditor(home::AddWidgetEditorRequest request) override;
    QCoro::Task<void> openEditWidgetEditor(home::EditWidgetEditorRequest request) override;

private:
    runtime::ServiceRegistry &m_registry;
};

/// Registers the editor as the home page's widget editor, which its "Add widget" and "Edit"
/// open.
void registerWidgetEditor(runtime::ServiceRegistry &registry);

} // namespace tavrolo::home_widget_add
