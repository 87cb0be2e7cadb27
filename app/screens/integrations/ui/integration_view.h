#pragma once

#include "features/integrations/integration_services.h"
#include "screens/integrations/ui/integration_info_config.h"

#include <QWidget>

#include <functional>
#include <map>

namespace tavrolo::integrations {

/// Builds a provider's own page of an entry; the page runs `onClose` from its close button.
using IntegrationPageFactory = std::function<QWidget *(const AvailableIntegration &integration,
                                                       std::function<void()> onClose)>;

/// The providers' own pages by catalogue key, filled by the registration table; an entry
/// without one shows the frame page.
class IntegrationPages final
{
public:
    /// The provider's page for the key, in place of the frame page.
    void set(const QString &key, IntegrationPageFactory factory);
    /// The provider's page of the key; null when the frame page stands in.
    [[nodiscard]] const IntegrationPageFactory *find(const QString &key) const;

private:
    std::map<QString, IntegrationPageFactory> m_factories;
};

/// The frame page's settings for an entry whose provider page is not there: its display name
/// and key, the web fallback after trouble.
[[nodiscard]] IntegrationInfoConfig
frameIntegrationInfoConfig(const AvailableIntegration &integration);

/// The page of one catalogue entry: the provider's page from the registered IntegrationPages,
/// the Apple Health page, else the frame page over the entry's registered controller; an empty
/// box for the application's own entry. Made anew with each view; the state lives in the
/// controllers.
class IntegrationView final : public QWidget
{
    Q_OBJECT

public:
    IntegrationView(runtime::ServiceRegistry &registry,
                    AvailableIntegration integration,
                    std::function<void()> onClose,
                    QWidget *parent = nullptr);

    [[nodiscard]] const AvailableIntegration &integration() const { return m_integration; }

    /// The page shown, null for the application's own entry.
    [[nodiscard]] QWidget *page() const { return m_page; }

private:
    AvailableIntegration m_integration;
    QWidget *m_page = nullptr;
};

} // namespace tavrolo::integrations
