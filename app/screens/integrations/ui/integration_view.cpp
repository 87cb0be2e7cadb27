/*
 * Turns a catalogue entry into the page that stands for it. The IntegrationView constructor tries
 * its sources in a fixed order: the application's own key, a factory from the registered
 * IntegrationPages, the built-in provider pages, then the generic frame page. The choice is made
 * once, during construction, and the chosen page is laid out without margins to fill the view.
 * IntegrationPages is a plain map from key to factory, so a factory counts only for views made
 * after it was set.
 */
#include "screens/integrations/ui/integration_view.h"

#include "features/integrations/integration_info_controller.h"
#include "features/integrations/intervals/intervals_integration_info_controller.h"
#include "features/integrations/oura/oura_integration_info_controller.h"
#include "screens/common_components/display_blocks/integration_blocks.h"
#include "screens/integrations/ui/apple_health_integration_info.h"
#include "screens/integrations/ui/base_integration_info_page.h"
#include "screens/integrations/ui/intervals_integration_info_page.h"
#include "screens/integrations/ui/oura_integration_info.h"

#include <QVBoxLayout>

namespace tavrolo::integrations {

namespace {

/// The frame page of an integration that connects with stored credentials rather than the
/// browser flow: its provider page brings the credentials form, so until then the page shows
/// the status and the metrics without connect controls that could not connect it.
class CredentialsFramePage final : public BaseIntegrationInfoPage
{
public:
    using BaseIntegrationInfoPage::BaseIntegrationInfoPage;

protected:
    // Reads the connected state once and hands the section back without a parent, so the caller
    // has to place it in its own widget tree. Nothing in this method subscribes to later changes.
    QWidget *buildConnectionSection(bool narrow) override
    {
        auto *section = new QWidget;
        section->setObjectName(QStringLiteral("integration_connection_section"));
        auto *column = new QVBoxLayout(section);
        column->setContentsMargins(0, 0, 0, 0);
        auto *card = new display_blocks::IntegrationConnectionStatusCard(
            {.connected = controller().isConnected.value(), .fullWidth = narrow}, section);
        card->setObjectName(QStringLiteral("integration_status_card"));
        column->addWidget(card);
        return section;
    }
};
} // namespace

// Assigns through operator[], so a second call for the same key replaces the earlier factory.
void IntegrationPages::set(const QString &key, IntegrationPageFactory factory)
{
    m_factories[key] = std::move(factory);
}

// The pointer leads into the map's own node: inserting other keys leaves it valid, and a new set
// for the same key changes the factory behind it.
const IntegrationPageFactory *IntegrationPages::find(const QString &key) const
{
    const auto found = m_factories.find(key);
    return found == m_factories.end() ? nullptr : &found->second;
}

IntegrationInfoConfig frameIntegrationInfoConfig(const AvailableIntegration &integration)
{
    return {.title = integration.displayName,
            .integrationKey = integration.name,
            .overviewSections = {},
            .connectionInfo = {},
            .historicalImport = std::nullopt};
}

IntegrationView::IntegrationView(runtime::ServiceRegistry &registry,
                                 AvailableIntegration integration,
                                 std::function<void()> onClose,
                                 QWidget *parent)
    : QWidget(parent)
    , m_integration(std::move(integration))
{
    setObjectName(QStringLiteral("integration_view"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Taken from the member, since the parameter has been moved from by now.
    const QString &key = m_integration.name;
    if (key == QLatin1String("tavrolo"))
        return;
    const auto pages = registry.tryFind<IntegrationPages>();
    // Asked before the built-in cases, so a factory registered for "oura" wins over the page
    // below. Each branch may move onClose because just one of them runs.
    if (const IntegrationPageFactory *providerPage = pages ? pages->find(key) : nullptr) {
        m_page = (*providerPage)(m_integration, std::move(onClose));
    } else if (key == QLatin1String("apple_health")) {
        m_page = new AppleHealthIntegrationInfo(
            std::make_shared<AppleHealthIntegrationInfoController>(registry), std::move(onClose));
    } else if (key == QLatin1String("oura")) {
        m_page = new OuraIntegrationInfo(oura_integration::ouraIntegrationInfoController(registry),
                                         std::move(onClose));
    } else if (const auto intervals =
                   key == QLatin1String("intervals")
                       ? registry.tryFind<intervals::IntervalsIntegrationInfoController>()
                       : nullptr) {
        // This page needs the registered controller; without one, the next branch takes the same
        // key to the credentials frame.
        m_page = new IntervalsIntegrationInfoPage(intervals, std::move(onClose));
    } else if (key == QLatin1String("intervals")) {
        m_page = new CredentialsFramePage(integrationInfoControllerFor(m_integration, registry),
                                          frameIntegrationInfoConfig(m_integration),
                                          std::move(onClose));
    } else {
        m_page = new BaseIntegrationInfoPage(integrationInfoControllerFor(m_integration, registry),
                                             frameIntegrationInfoConfig(m_integration),
                                             std::move(onClose));
    }
    // A factory may hand back null, which leaves the view empty.
    if (m_page) {
        m_page->setParent(this);
        column->addWidget(m_page);
    }
}

} // namespace tavrolo::integrations
