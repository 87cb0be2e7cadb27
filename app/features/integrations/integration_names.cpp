#include "features/integrations/integration_names.h"

namespace tavrolo::integrations {

std::vector<QString> getIntegrationNames()
{
    return {QStringLiteral("polar"),
            QStringLiteral("oura"),
            QStringLiteral("garmin"),
            QStringLiteral("intervals"),
            QStringLiteral("tavrolo")};
}

} // namespace tavrolo::integrations
