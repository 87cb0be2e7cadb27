#pragma once

#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::platform {

/// Makes links of the scheme "tavrolo" open this application, for the current user only.
class UrlProtocolRegistry
{
public:
    virtual ~UrlProtocolRegistry() = default;

    /// Registers the scheme unless it already is for this executable; true when it is
    /// registered at the end. Failures are logged.
    virtual QCoro::Task<bool> registerProtocol() = 0;
    [[nodiscard]] virtual QCoro::Task<bool> isProtocolRegistered() = 0;
};

/// The Exec value that starts `executable` with the link: the path quoted by the Desktop Entry
/// rules (`"`, `` ` ``, `$` and `\` escaped, `%` doubled, a backslash written twice again for
/// the string value), then " %u". None for a path with a control character.
[[nodiscard]] std::optional<QString> desktopExecValue(const QString &executable);

/// The desktop's registry: a hidden "tavrolo-url-handler.desktop" entry in the user's
/// applications folder, made the scheme's default handler with `xdg-mime`.
class DesktopUrlProtocolRegistry final : public UrlProtocolRegistry
{
public:
    static constexpr char desktopFileName[] = "tavrolo-url-handler.desktop";
    static constexpr char schemeMimeType[] = "x-scheme-handler/tavrolo";

    struct Options
    {
        /// Empty: the user's XDG applications folder.
        QString applicationsFolder;
        /// Empty: $APPIMAGE when set, else the canonical path of the running executable.
        QString executable;
        /// Null: the registered process runner.
        std::shared_ptr<runtime::ProcessRunner> runner;
    };

    DesktopUrlProtocolRegistry();
    explicit DesktopUrlProtocolRegistry(Options options);

    QCoro::Task<bool> registerProtocol() override;
    [[nodiscard]] QCoro::Task<bool> isProtocolRegistered() override;

    [[nodiscard]] QString desktopFilePath() const;

    [[nodiscard]] const QString &executable() const { return m_options.executable; }

private:
    Options m_options;
};

} // namespace tavrolo::platform
