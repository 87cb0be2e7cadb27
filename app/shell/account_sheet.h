#pragma once

#include <memory>

class QWidget;

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::shell {

/// The narrow layout's account sheet: the signed-in user and three buttons, each of which
/// closes the sheet first: the help sheet, the command palette and signing out. Returns at
/// once.
void showAccountSheet(QWidget *context, std::shared_ptr<authentication::AuthNotifier> auth);

} // namespace tavrolo::shell
