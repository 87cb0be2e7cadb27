#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace tavrolo::kit {
class TavroloTextField;
}

namespace tavrolo::intervals {
class IntervalsIntegrationInfoController;
}

namespace tavrolo::integrations {

/// The credentials form: the athlete id, the hidden API key, the controller's last error, and
/// Cancel beside Connect, for which a spinner stands while the controller validates. Connect
/// hands both values trimmed to the controller and closes the surface when the pair is stored.
class IntervalsCredentialsForm final : public QWidget
{
    Q_OBJECT

public:
    /// `sheet`: the phone's form, padded, its Cancel taking the width beside Connect.
    IntervalsCredentialsForm(
        std::shared_ptr<intervals::IntervalsIntegrationInfoController> controller,
        std::optional<QString> description,
        bool sheet = false,
        QWidget *parent = nullptr);

    [[nodiscard]] kit::TavroloTextField *athleteIdField() const { return m_athleteId; }

    [[nodiscard]] kit::TavroloTextField *apiKeyField() const { return m_apiKey; }

private:
    void rebuildConnectControl();
    void followError();
    void connectPressed();

    std::shared_ptr<intervals::IntervalsIntegrationInfoController> m_controller;
    kit::TavroloTextField *m_athleteId = nullptr;
    kit::TavroloTextField *m_apiKey = nullptr;
    QLabel *m_error = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    QPointer<QWidget> m_connectControl;
};

/// Opens the credentials form over the context's window: a sheet titled `title` on phone-size
/// windows, else a dialog with the title and the description as its heading (at most 500 wide).
/// Completes when it closes.
QCoro::Task<void> showIntervalsCredentialsDialog(
    QWidget *context,
    std::shared_ptr<intervals::IntervalsIntegrationInfoController> controller,
    std::optional<QString> title = std::nullopt,
    std::optional<QString> description = std::nullopt);

} // namespace tavrolo::integrations
