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

QString getIntegrationDisplayName(const QString &name)
{
    return name;
}

} // namespace tavrolo::integrations
