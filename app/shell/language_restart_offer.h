#pragma once

#include <functional>

namespace tavrolo::notifications {
class NotificationController;
}

namespace tavrolo::shell {

/// After the user chose another language: the pages built so far keep the words they were
/// built with, so a notification, in the new language, says that a restart shows every page in
/// it and offers the restart ("Restart now") or to go on ("Later").
void offerRestartForLanguage(notifications::NotificationController &notifications,
                             std::function<void()> restart);

} // namespace tavrolo::shell
