#include "features/integrations/integration_services.h"

#include "runtime/service_registry.h"

#include <array>

namespace tavrolo::integrations {

namespace {
QString dataTypeText(SyncDataType type)
{
    static const std::array<const char *, 6> texts{"training records",
                                                   "sleep records",
                                                   "activity records",
                                                   "sensing records",
                                                   "stress records",
                                                   "body records"};
    return QString::fromLatin1(texts[static_cast<std::size_t>(type)]);
}
} // namespace

IntegrationCatalogue::~IntegrationCatalogue() = default;
IntegrationConnections::~IntegrationConnections() = default;

QString getIntegrationDisplayName(const QString &name)
{
    const auto catalogue = runtime::ServiceRegistry::instance().tryFind<IntegrationCatalogue>();
    if (!catalogue)
        return name;
    for (const AvailableIntegration &entry : catalogue->availableIntegrations()) {
        if (entry.name == name)
            return entry.displayName;
    }
    return name;
}

SyncLoadingController::~SyncLoadingController() = default;

QString SyncDataTypeProgress::getDisplayText() const
{
    const QString type = dataTypeText(dataType);
    if (status == SyncDataTypeStatus::failed)
        return type + QStringLiteral(" sync failed");
    const bool counted = total.has_value() || done > 0;
    if (!counted)
        return status == SyncDataTypeStatus::completed ? type + QStringLiteral(" synced")
                                                       : QStringLiteral("Syncing %1…").arg(type);
    QString count = QString::number(done);
    if (total)
        count += QLatin1Char('/') + QString::number(*total);
    return status == SyncDataTypeStatus::completed
               ? QStringLiteral("%1 %2 synced").arg(count, type)
               : QStringLiteral("Syncing %1 (%2)").arg(type, count);
}

} // namespace tavrolo::integrations
