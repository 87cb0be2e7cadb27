/*
 * Connects a provider page to the import dialog, keeping a controller and texts for each opening.
 */
#include "screens/integrations/ui/history_import_integration_info.h"

#include "runtime/tasks.h"

namespace tavrolo::integrations {

// The controller is copied into the base and only then moved into the member; bases are
// initialised first, so this order is sound.
HistoryImportIntegrationInfo::HistoryImportIntegrationInfo(
    std::shared_ptr<IntegrationInfoController> controller,
    IntegrationInfoConfig config,
    HistoryImportDialogTexts dialogTexts,
    std::function<void()> onClose,
    QWidget *parent)
    : BaseIntegrationInfoPage(controller, std::move(config), std::move(onClose), parent)
    , m_importController(std::move(controller))
    , m_dialogTexts(std::move(dialogTexts))
{}

void HistoryImportIntegrationInfo::showHistoricalDataImportDialog()
{
    runtime::fireAndForget(HistoryImportDialog::show(this, m_importController, m_dialogTexts),
                           config().title + QStringLiteral(" import dialog"));
}

} // namespace tavrolo::integrations
