#pragma once

#include "features/integrations/ui/base_integration_info_page.h"
#include "features/integrations/ui/history_import_dialog.h"

#include <functional>
#include <memory>

namespace tavrolo::polar_export {
class PolarIntegrationInfoController;
}

namespace tavrolo::integrations {

/// The Polar page's settings: the connection texts and the overview in English or Finnish,
/// the history import in English.
[[nodiscard]] IntegrationInfoConfig polarIntegrationInfoConfig();

/// The texts of the Polar export's import dialog.
[[nodiscard]] HistoryImportDialogTexts polarHistoryImportDialogTexts();

/// The Polar page: the frame page with Polar's settings, whose history-import button opens
/// the export's import dialog.
class PolarIntegrationInfo final : public BaseIntegrationInfoPage
{
    Q_OBJECT

public:
    PolarIntegrationInfo(std::shared_ptr<polar_export::PolarIntegrationInfoController> controller,
                         std::function<void()> onClose,
                         QWidget *parent = nullptr);

protected:
    void showHistoricalDataImportDialog() override;

private:
    std::shared_ptr<IntegrationInfoController> m_importController;
};

} // namespace tavrolo::integrations
