#pragma once

#include "runtime/rx.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <memory>

namespace tavrolo::settings {
class SettingsNotifier;
}

namespace tavrolo::http_api {

/// The editable state of the advanced settings: the local HTTP API (switch, port, Basic
/// login) and the routing service, with whether the API server runs now. It mirrors the
/// settings and the server; it saves nothing and starts or stops nothing.
class AdvancedSettingsController final : public QObject
{
    Q_OBJECT

public:
    static constexpr int minPort = 1024;
    static constexpr int maxPort = 65535;

    /// The start step; with a notifier, the ready step too (it follows every settings change).
    explicit AdvancedSettingsController(std::shared_ptr<settings::SettingsNotifier> notifier,
                                        QObject *parent = nullptr);
    ~AdvancedSettingsController() override;

    /// The port field changed: a whole number in 1024..65535 becomes `port`.
    void setPortText(const QString &text);

    void setUsernameText(const QString &text) { m_usernameText.set(text); }

    void setPasswordText(const QString &text) { m_passwordText.set(text); }

    void setRoutingApiKeyText(const QString &text) { m_routingApiKeyText.set(text); }

    void setRoutingBaseUrlText(const QString &text) { m_routingBaseUrlText.set(text); }

    [[nodiscard]] runtime::Rx<QString> &portText() { return m_portText; }

    [[nodiscard]] runtime::Rx<QString> &usernameText() { return m_usernameText; }

    [[nodiscard]] runtime::Rx<QString> &passwordText() { return m_passwordText; }

    [[nodiscard]] runtime::Rx<QString> &routingApiKeyText() { return m_routingApiKeyText; }

    [[nodiscard]] runtime::Rx<QString> &routingBaseUrlText() { return m_routingBaseUrlText; }

    [[nodiscard]] runtime::Rx<bool> &serverEnabled() { return m_serverEnabled; }

    [[nodiscard]] runtime::Rx<bool> &serverRunning() { return m_serverRunning; }

    [[nodiscard]] runtime::Rx<int> &port() { return m_port; }

    [[nodiscard]] runtime::Rx<bool> &useAuthentication() { return m_useAuthentication; }

    [[nodiscard]] runtime::Rx<bool> &routingEnabled() { return m_routingEnabled; }

private:
    void start();
    void synchronise();
    void showRouting();
    void showPort(int port);

    std::shared_ptr<settings::SettingsNotifier> m_notifier;
    runtime::Rx<QString> m_portText;
    runtime::Rx<QString> m_usernameText;
    runtime::Rx<QString> m_passwordText;
    runtime::Rx<QString> m_routingApiKeyText;
    runtime::Rx<QString> m_routingBaseUrlText;
    runtime::Rx<bool> m_serverEnabled{false};
    runtime::Rx<bool> m_serverRunning{false};
    runtime::Rx<int> m_port{19001};
    runtime::Rx<bool> m_useAuthentication{true};
    runtime::Rx<bool> m_routingEnabled{false};
    QMetaObject::Connection m_runningSubscription;
    QMetaObject::Connection m_settingsListener;
};

} // namespace tavrolo::http_api
