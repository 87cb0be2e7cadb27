/*
 * Returns a fixed list of integration keys; the file import's key comes from the shared constant,
 * so it cannot drift from other uses.
 */
#include "features/integrations/integration_names.h"

#include "common/integration_keys.h"

namespace tavrolo::integrations {

std::vector<QString> getIntegrationNames()
{
    return {QStringLiteral("polar"),
            QStringLiteral("oura"),
            QStringLiteral("garmin"),
            QStringLiteral("intervals"),
            QStringLiteral("tavrolo"),
            QString::fromLatin1(common::fileImportIntegration)};
}

} // namespace tavrolo::integrations
