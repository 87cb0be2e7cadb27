#pragma once

#include "features/integrations/integration_services.h"

#include <optional>

namespace tavrolo::l10n {
class AppLocalizations;
}

namespace tavrolo::integrations {

/// The one-line description of a catalogue entry in the active language (Finnish for the
/// Finnish texts, else English); the entry's own description for a key without one.
[[nodiscard]] QString
localizedIntegrationDescription(const AvailableIntegration &integration,
                                const std::optional<l10n::AppLocalizations> &localizations);

} // namespace tavrolo::integrations
