#include "features/integrations/integration_services.h"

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

IntegrationConnections::~IntegrationConnections() = default;

std::vector<AvailableIntegration> getAvailableIntegrationsMap()
{
    // Intervals goes by its web domain.
    return {{QStringLiteral("polar"), QStringLiteral("Polar Flow")},
            {QStringLiteral("oura"), QStringLiteral("Oura")},
            {QStringLiteral("garmin"), QStringLiteral("Garmin Connect")},
            {QStringLiteral("intervals"), QStringLiteral("Intervals.icu")},
            {QStringLiteral("tavrolo"), QStringLiteral("Tavrolo")}};
}

QString getIntegrationDisplayName(const QString &name)
{
    for (const AvailableIntegration &entry : getAvailableIntegrationsMap()) {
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
