#pragma once

#include "screens/integrations/ui/base_integration_info_page.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::intervals {
class IntervalsIntegrationInfoController;
}

namespace tavrolo::integrations {

/// The page's settings: the display name as title, the key "intervals", nothing else.
[[nodiscard]] IntegrationInfoConfig intervalsIntegrationInfoConfig();

/// The Intervals page: the frame with its own connection section (the status with the athlete
/// id and Disconnect, the overview, Connect or the manual sync, the link to the service's
/// settings), following the controller as it changes.
class IntervalsIntegrationInfoPage final : public BaseIntegrationInfoPage
{
    Q_OBJECT

public:
    IntervalsIntegrationInfoPage(
        std::shared_ptr<intervals::IntervalsIntegrationInfoController> controller,
        std::function<void()> onClose,
        QWidget *parent = nullptr);

protected:
    QWidget *buildConnectionSection(bool narrow) override;

private:
    QCoro::Task<void> showApiKeyDialog();
    QCoro::Task<void> showDisconnectDialog();

    std::shared_ptr<intervals::IntervalsIntegrationInfoController> m_intervals;
};

} // namespace tavrolo::integrations
