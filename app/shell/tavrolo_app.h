#pragma once

#include "shell/app_initializer.h"

#include <QPointer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace tavrolo::shell {

/// The root of one window's user interface. It shows the loading placeholder while the
/// window's start-up runs, then the first screen; an error screen naming the log file when
/// even the start-up on defaults failed.
class TavroloApp final : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto localOnlyMessage = "Authentication Error: Failed to check sign-in "
                                             "state. Running in local-only mode.";
    /// Shown when the stored settings could not be read and this run uses the defaults.
    static constexpr auto settingsUnreadableMessage =
        "Your settings could not be read, so Tavrolo started with the default settings. The "
        "unreadable settings are kept aside.";

    TavroloApp(std::optional<QString> windowId,
               nlohmann::ordered_json windowArgs,
               QWidget *parent = nullptr,
               StartupSteps steps = {});

    [[nodiscard]] const std::optional<QString> &windowId() const { return m_windowId; }

    [[nodiscard]] const nlohmann::ordered_json &windowArgs() const { return m_windowArgs; }

    /// The start-up's result once it has finished.
    [[nodiscard]] const std::optional<AppInitializationData> &data() const { return m_data; }

    /// Whether the start-up has finished (with the first screen or the error screen).
    [[nodiscard]] bool hasStarted() const { return m_started; }

signals:
    /// The start-up has finished and the first screen (or the error screen) is shown.
    void started();

private:
    /// The theme's glyphs rasterised from the given font on, a timer pass each.
    void warmGlyphsFrom(std::size_t font);
    static QCoro::Task<void> runStartup(QPointer<TavroloApp> self,
                                        std::shared_ptr<AppInitializer> initializer);
    void replaceContent(QWidget *content);
    void showApplication(AppInitializationData data);
    void showStartupFailure();
    [[nodiscard]] QWidget *buildHome(QWidget *parent);
    void startUpdateChecks();

    std::optional<QString> m_windowId;
    nlohmann::ordered_json m_windowArgs;
    std::optional<AppInitializationData> m_data;
    QWidget *m_content = nullptr;
    bool m_started = false;
};

} // namespace tavrolo::shell
