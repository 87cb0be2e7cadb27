#pragma once

#include <QString>

namespace tavrolo::widget_spec {
class TavroloWidgetSpecV2;
}

namespace tavrolo::home_widget_add {

/// The instructions the assistant gets around a user's message about the edited widget.
[[nodiscard]] QString aiWidgetMessageDecorator(const QString &userMessage,
                                               const QString &currentWidgetJson);

/// What the widget editor's chat sends for message: the instructions around it and the widget
/// as it is now (compact JSON), then the line that asks for the tool instead of embeds.
[[nodiscard]] QString decorateWidgetEditorMessage(const QString &message,
                                                  const widget_spec::TavroloWidgetSpecV2 &current);

} // namespace tavrolo::home_widget_add
