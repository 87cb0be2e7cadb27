#pragma once

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

class QWidget;

namespace tavrolo::home_widget_add {

class AddEditWidgetController;

/// What later modules add to the widget editor, registered in the service registry. Without
/// them the AI tab shows that the assistant is not available here, the JSON import button is
/// disabled and narrow adding uses the plain scrolled column.
struct WidgetEditorExtensions
{
    /// The assistant's chat about the edited widget; it proposes changes through
    /// AddEditWidgetController::transitionToWidget and triggerHighlight. nullptr when the
    /// assistant's services are not there.
    std::function<QWidget *(AddEditWidgetController &editor, QWidget *parent)> aiChat{};
    /// Whether the chat's own services are there, so that the AI tab is offered; unset: it is
    /// offered whenever the assistant is.
    std::function<bool(AddEditWidgetController &editor)> offersAiChat{};
    /// The widget JSON import dialog: the widget map the user gave, or none.
    std::function<QCoro::Task<std::optional<nlohmann::ordered_json>>(QPointer<QWidget> context)>
        importJson{};
    /// The step-by-step creation of a new widget in narrow windows; it names the widget itself
    /// through the editor's title holder.
    std::function<QWidget *(AddEditWidgetController &editor, QWidget *parent)> creationWizard{};
};

} // namespace tavrolo::home_widget_add
