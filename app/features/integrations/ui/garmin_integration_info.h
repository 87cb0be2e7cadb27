#pragma once

#include "features/integrations/ui/base_integration_info_page.h"
#include "features/integrations/ui/history_import_dialog.h"

#include <functional>
#include <memory>

namespace tavrolo::garmin_export {
class GarminIntegrationInfoController;
}

namespace tavrolo::integrations {

/// The Garmin page's settings: the connection texts and the overview in English or Finnish,
/// the history import in English.
[[nodiscard]] IntegrationInfoConfig garminIntegrationInfoConfig();

/// The texts of the Garmin export's import dialog.
[[nodiscard]] HistoryImportDialogTexts garminHistoryImportDialogTexts();

/// The Garmin Connect page: the frame page with Garmin's settings, whose history-import
/// button opens the export's import dialog.
class GarminIntegrationInfo final : public BaseIntegrationInfoPage
{
    Q_OBJECT

public:
    GarminIntegrationInfo(
        std::shared_ptr<garmin_export::GarminIntegrationInfoController> controller,
        std::function<void()> onClose,
        QWidget *parent = nullptr);

protected:
    void showHistoricalDataImportDialog() override;

private:
    std::shared_ptr<IntegrationInfoController> m_importController;
};

} // namespace tavrolo::integrations
