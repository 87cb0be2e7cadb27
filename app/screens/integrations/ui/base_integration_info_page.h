#pragma once

#include "screens/integrations/ui/integration_info_config.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#ifndef Q_MOC_RUN
#include "runtime/service_registry.h"
#endif

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavrolo::integrations {

class IntegrationInfoController;
class OAuthCoordinator;

/// What the connection section reads from the connect flow for one page's service.
struct ConnectFlowState
{
    /// A coordinator is registered.
    bool native = false;
    /// Its flow for this service runs.
    bool connecting = false;
    /// The browser started and the flow waits for its callback.
    bool waitingForBrowser = false;
    /// Its newest flow for this service failed so.
    std::optional<QString> error{};
};

[[nodiscard]] ConnectFlowState connectFlowState(OAuthCoordinator *coordinator,
                                                const QString &integrationKey);
/// The help box's extra line: the missing native flow, else the failure with the retry hint.
[[nodiscard]] std::optional<QString> connectExtraHelp(const ConnectFlowState &flow);
[[nodiscard]] bool
showsWebFallback(bool connected, FallbackButtonVisibility visibility, const ConnectFlowState &flow);
/// Whether the registered sync progress lists the integration; false without one.
[[nodiscard]] bool isIntegrationSyncing(runtime::ServiceRegistry &registry, const QString &key);

/// Adds a button of a page's section: full width on a narrow page, else at its own width on the
/// left.
void addSectionButton(QVBoxLayout *column, QWidget *button, bool narrow);

/// The header row of a wide integration page ("integration_page_header"): the close button
/// ("integration_page_close") that calls `onClose`, and the page's title.
[[nodiscard]] QWidget *
integrationPageHeader(const QString &title, std::function<void()> onClose, QWidget *parent);

/// The frame of an integration's page: a header with the close button (not on a narrow width),
/// the connection section, the history import where configured and the metric list. The page
/// takes its narrow form from its own width, so that a pane below 850 px in a wide window is
/// narrow, and follows its controller, the connect flow and the sync progress as they change.
class BaseIntegrationInfoPage : public QWidget
{
    Q_OBJECT

public:
    BaseIntegrationInfoPage(std::shared_ptr<IntegrationInfoController> controller,
                            IntegrationInfoConfig config,
                            std::function<void()> onClose,
                            QWidget *parent = nullptr);
    ~BaseIntegrationInfoPage() override;

    [[nodiscard]] const IntegrationInfoConfig &config() const { return m_config; }

    [[nodiscard]] IntegrationInfoController &controller() const { return *m_controller; }

    /// The page's own width is below the narrow-screen limit.
    [[nodiscard]] bool isNarrow() const;

    /// Asks for the range and syncs it when the user starts the sync.
    QCoro::Task<void> showManualSyncDialog();

protected:
    /// The status card, the overview blocks and the connect, wait, fallback, sync and help
    /// controls; a provider page may put its own in place.
    virtual QWidget *buildConnectionSection(bool narrow);
    virtual QWidget *buildMetricsSection();
    /// Empty without a history import in the settings.
    virtual QWidget *buildHistoricalImportSection(bool narrow);

    /// The provider page's import form; nothing in the frame.
    virtual void showHistoricalDataImportDialog() {}

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    /// Builds the whole page again.
    void rebuild();
    /// Builds the connection section again.
    void rebuildConnectionSection();

private:
    [[nodiscard]] std::shared_ptr<OAuthCoordinator> coordinator() const;
    void followCoordinator();
    void startConnectFlow();
    void startWebFallback();
    void retryConnectFlow();
    QCoro::Task<void> runConnectFlow();
    QCoro::Task<void> runWebFallback();
    QCoro::Task<void> runDisconnect();

    std::shared_ptr<IntegrationInfoController> m_controller;
    IntegrationInfoConfig m_config;
    std::function<void()> m_onClose;
    runtime::ServiceRegistry *m_registry;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_connectionHolder = nullptr;
    QWidget *m_connectionSection = nullptr;
    std::optional<bool> m_builtNarrow;
    bool m_syncing = false;
    QObject *m_coordinatorLinks = nullptr;
};

} // namespace tavrolo::integrations
