#pragma once

#include <QWidget>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::shell {

/// The root of one window's user interface. It shows the loading placeholder until the
/// window's start-up has finished.
class TavroloApp final : public QWidget
{
    Q_OBJECT

public:
    TavroloApp(std::optional<QString> windowId,
               nlohmann::ordered_json windowArgs,
               QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<QString> &windowId() const { return m_windowId; }

    [[nodiscard]] const nlohmann::ordered_json &windowArgs() const { return m_windowArgs; }

private:
    std::optional<QString> m_windowId;
    nlohmann::ordered_json m_windowArgs;
};

} // namespace tavrolo::shell
