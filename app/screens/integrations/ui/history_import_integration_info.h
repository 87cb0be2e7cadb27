#pragma once

#include "screens/integrations/ui/base_integration_info_page.h"
#include "screens/integrations/ui/history_import_dialog.h"

#include <functional>
#include <memory>

namespace tavrolo::integrations {

/// A provider's page whose history-import button opens its export's import dialog: the frame
/// page with the provider's settings and dialog texts (the Garmin and Polar pages).
class HistoryImportIntegrationInfo final : public BaseIntegrationInfoPage
{
    Q_OBJECT

public:
    HistoryImportIntegrationInfo(std::shared_ptr<IntegrationInfoController> controller,
                                 IntegrationInfoConfig config,
                                 HistoryImportDialogTexts dialogTexts,
                                 std::function<void()> onClose,
                                 QWidget *parent = nullptr);

protected:
    void showHistoricalDataImportDialog() override;

private:
    std::shared_ptr<IntegrationInfoController> m_importController;
    HistoryImportDialogTexts m_dialogTexts;
};

} // namespace tavrolo::integrations
