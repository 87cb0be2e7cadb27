#pragma once

#include "screens/integrations/ui/history_import_dialog.h"
#include "screens/integrations/ui/integration_info_config.h"

namespace tavrolo::integrations {

/// The Polar page's settings: the connection texts and the overview in English or Finnish,
/// the history import in English.
[[nodiscard]] IntegrationInfoConfig polarIntegrationInfoConfig();

/// The texts of the Polar export's import dialog.
[[nodiscard]] HistoryImportDialogTexts polarHistoryImportDialogTexts();

} // namespace tavrolo::integrations
