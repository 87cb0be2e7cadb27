#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace tavrolo::integrations {

/// One OAuth redirect that came back as a link: the service from its path, its "code" and
/// "state". The text form never shows the code or the state.
struct OAuthCallback
{
    QString service;
    std::optional<QString> code;
    std::optional<QString> state;

    /// "OAuthCallback(service: <service>, hasCode: <true|false>, hasState: <true|false>)"
    [[nodiscard]] QString toString() const;

    bool operator==(const OAuthCallback &) const = default;
};

/// The link for a log: the values of "code", "state" and every other secret-looking query key
/// (any letter case) read "redacted"; the other keys keep their values and order.
[[nodiscard]] QString loggableUri(const QUrl &uri);

/// The start-up link of the process: the first argument of at least 10 bytes whose bytes begin
/// with "tavrolo://"; none without one.
[[nodiscard]] std::optional<QString> startupDeepLink(const QStringList &arguments);

/// Filters links and publishes each OAuth callback among them. A callback link is
/// tavrolo://oauth/callback/<service>?code=…&state=… for "garmin", "polar" or "oura", at most
/// 4 KiB long; everything else is dropped with a debug line.
class DeepLinkHandler final : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maxLinkBytes = 4096;

    /// `initialLink`: the link the process was started with. Links that arrive while running
    /// come through the forwarding bridge: this platform has no other source of them.
    explicit DeepLinkHandler(std::optional<QString> initialLink = {}, QObject *parent = nullptr);

    /// Once: handles the initial link. Listeners connected before receive it.
    void initialize();

    [[nodiscard]] bool isInitialized() const { return m_initialized; }

    /// The filter; the bridge hands forwarded links to it too.
    void handleUri(const QUrl &uri);

signals:
    /// A listener receives only callbacks published after it connected.
    void callbackPublished(const tavrolo::integrations::OAuthCallback &callback);

private:
    std::optional<QString> m_initialLink;
    bool m_initialized = false;
};

} // namespace tavrolo::integrations
