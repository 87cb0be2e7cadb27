/*
 * Mirrors the stored settings and the API server's running state into observable values that a
 * settings page can edit. The constructor runs start for the first values, then synchronise, which
 * afterwards runs on each settings change; the running state arrives through its own signal. Typed
 * text changes only the values here and is not written back to the notifier.
 */
#include "http_api/advanced_settings_controller.h"

#include "features/settings/settings_notifier.h"
#include "http_api/http_api_server.h"

namespace tavrolo::http_api {

AdvancedSettingsController::AdvancedSettingsController(
    std::shared_ptr<settings::SettingsNotifier> notifier, QObject *parent)
    : QObject(parent)
    , m_notifier(std::move(notifier))
{
    // This must precede synchronise, which reads m_serverRunning.
    start();
    if (m_notifier) {
        synchronise();
        m_settingsListener = connect(m_notifier.get(),
                                     &settings::SettingsNotifier::changed,
                                     this,
                                     &AdvancedSettingsController::synchronise);
    }
}

AdvancedSettingsController::~AdvancedSettingsController()
{
    // QObject's destructor would also disconnect, but only after the members that the slots write
    // to are gone.
    disconnect(m_runningSubscription);
    disconnect(m_settingsListener);
}

void AdvancedSettingsController::start()
{
    if (m_notifier) {
        showRouting();
        const auto &server = m_notifier->settings().httpServer();
        m_serverEnabled.set(server.enabled);
        showPort(server.port);
        // Half a stored login counts as none: the fields get a default name and an empty password,
        // and authentication shows as off.
        if (!server.username || !server.password) {
            m_usernameText.set(QStringLiteral("tavrolo"));
            m_passwordText.set(QString());
            m_useAuthentication.set(false);
        } else {
            m_usernameText.set(*server.username);
            m_passwordText.set(*server.password);
            m_useAuthentication.set(true);
        }
    }
    m_serverRunning.set(isHttpApiServerRunning());
    if (m_serverRunning.value())
        m_serverEnabled.set(true);
    m_runningSubscription = connect(&httpApiServerRunningStream(),
                                    &HttpApiRunningState::runningChanged,
                                    this,
                                    [this](bool running) {
                                        m_serverRunning.set(running);
                                        // A running server turns the switch on; a stop leaves the
                                        // switch alone until the settings next change.
                                        if (running)
                                            m_serverEnabled.set(true);
                                    });
}

void AdvancedSettingsController::synchronise()
{
    showRouting();
    const auto &server = m_notifier->settings().httpServer();
    // The switch stays on while the server runs, even if the stored setting says off.
    m_serverEnabled.set(server.enabled || m_serverRunning.value());
    showPort(server.port);
    if (server.username && server.password) {
        m_usernameText.set(*server.username);
        m_passwordText.set(*server.password);
        m_useAuthentication.set(true);
    } else {
        // Unlike start, this keeps the name and password texts, so a settings change does not wipe
        // what was typed.
        m_useAuthentication.set(false);
    }
}

void AdvancedSettingsController::showRouting()
{
    const auto &routing = m_notifier->settings().openRouteService();
    m_routingEnabled.set(routing.enabled);
    m_routingApiKeyText.set(routing.apiKey);
    m_routingBaseUrlText.set(routing.baseUrl);
}

void AdvancedSettingsController::showPort(int port)
{
    // A stored port is shown and taken as it is; only typed text is range-checked.
    m_port.set(port);
    m_portText.set(QString::number(port));
}

void AdvancedSettingsController::setPortText(const QString &text)
{
    // The text is kept even when it is no valid port, so typing can go on: with "8", "80", "808"
    // and "8080" the port keeps its old value until the last.
    m_portText.set(text);
    bool ok = false;
    const int typed = text.toInt(&ok);
    if (ok && typed >= minPort && typed <= maxPort)
        m_port.set(typed);
}

} // namespace tavrolo::http_api
