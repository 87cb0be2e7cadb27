/*
 * Shows a notification with two actions that share one dismissal; the id it needs is filled in
 * after the notification is shown.
 */
#include "shell/language_restart_offer.h"

#include "l10n/l10n.h"
#include "notifications/notification_controller.h"

#include <QPointer>

#include <memory>

namespace tavrolo::shell {

using l10n::L10n;

void offerRestartForLanguage(notifications::NotificationController &notifications,
                             std::function<void()> restart)
{
    // The card's id is known only once it is shown; its actions read it then.
    auto id = std::make_shared<QString>();
    // Turns null once the controller is destroyed, so an action run after that skips the
    // dismissal.
    const QPointer<notifications::NotificationController> controller(&notifications);
    const auto dismiss = [controller, id] {
        if (controller && !id->isEmpty())
            controller->dismiss(*id);
    };
    notifications.show(
        L10n::pick(u"Every page speaks the new language once Tavrolo restarts.",
                   u"Kaikki sivut ovat uudella kielellä, kun Tavrolo käynnistyy uudelleen."),
        L10n::pick(u"Language changed", u"Kieli vaihdettu"),
        notifications::NotificationType::Info,
        std::vector<notifications::NotificationAction>{
            {L10n::pick(u"Restart now", u"Käynnistä uudelleen"),
             [dismiss, restart = std::move(restart)] {
                 dismiss();
                 // An empty function is accepted: the button then only closes the card.
                 if (restart)
                     restart();
             }},
            {L10n::pick(u"Later", u"Myöhemmin"), dismiss},
        });
    // The last item is taken as the card just shown. With an empty list the id stays empty and
    // dismissing does nothing.
    if (!notifications.items().empty())
        *id = notifications.items().back().id;
}

} // namespace tavrolo::shell
