#include "shell/theme_controller.h"

namespace tavrolo::shell {

ThemeController::ThemeController(QObject *parent)
    : QObject(parent)
{}

} // namespace tavrolo::shell
