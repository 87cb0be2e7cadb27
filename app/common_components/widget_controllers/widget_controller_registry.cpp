/*
 * Builds the message of the exception that getWidgetController throws when the controller under a
 * tag fails the cast to T.
 */
#include "common_components/widget_controllers/widget_controller_registry.h"

namespace tavrolo::widget_controllers {

WrongWidgetControllerType::WrongWidgetControllerType(const QString &tag)
    : std::runtime_error(QString(QStringLiteral("The widget controller under \"") + tag
                                 + QStringLiteral("\" is of another class"))
                             .toStdString())
{}

} // namespace tavrolo::widget_controllers
