#pragma once

#include "features/integrations/integration_info_controller.h"
#include "features/integrations/intervals/intervals_config.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#ifndef Q_MOC_RUN
#include "runtime/rx.h"
#endif

#include <memory>

namespace tavrolo::intervals {

class IntervalsCredentialsStorage;

/// The Intervals page's controller: whether a pair is stored and for which athlete, the
/// validation of a new pair against the service before it is stored, and the disconnect. Made
/// once at start-up; its state outlives the page.
class IntervalsIntegrationInfoController final : public integrations::IntegrationInfoController
{
    Q_OBJECT

public:
    struct IntervalsOptions
    {
        std::shared_ptr<IntervalsCredentialsStorage> storage;
        /// Unset: the registered configuration at each validation.
        std::optional<IntervalsConfig> config = std::nullopt;
    };

    IntervalsIntegrationInfoController(IntervalsOptions intervals,
                                       runtime::ServiceRegistry &registry,
                                       Options options);

    runtime::Rx<bool> isValidating{false};
    runtime::Rx<QString> athleteId;
    runtime::Rx<QString> errorMessage;

    [[nodiscard]] integrations::AvailableIntegration integration() const override;

    [[nodiscard]] IntervalsConfig config() const;

    /// Starts the status check, then the frame's own start.
    void onInit() override;

    /// Reads the stored pair into isConnected and athleteId.
    QCoro::Task<void> checkConnectionStatus();
    /// The pair stands in the secure store, not in the backend's record.
    QCoro::Task<void> checkWebIntegrationStatus(bool shown = false) override;
    /// Both values come trimmed. True when the service accepted the pair and it was stored.
    QCoro::Task<bool> validateAndSaveCredentials(QString apiKey, QString athleteId);
    /// Removes the stored pair; the data that came from Intervals stays.
    QCoro::Task<void> disconnect();

private:
    std::shared_ptr<IntervalsCredentialsStorage> m_storage;
    std::optional<IntervalsConfig> m_config;
};

} // namespace tavrolo::intervals
