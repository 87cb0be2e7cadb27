#pragma once

#include "screens/integrations/ui/base_integration_info_page.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::oura_integration {
class OuraIntegrationInfoController;
}

namespace tavrolo::integrations {

/// The Oura page's settings in the active language: title and key, the overview block, the
/// connect texts with the web fallback after trouble, and no history import.
[[nodiscard]] IntegrationInfoConfig ouraIntegrationInfoConfig();

/// The overview block of the Oura page: its title and the read-only note.
class OuraOverviewSection final : public QWidget
{
    Q_OBJECT

public:
    explicit OuraOverviewSection(QWidget *parent = nullptr);
};

/// The Oura page: the integration page frame over the Oura controller and settings.
class OuraIntegrationInfo final : public BaseIntegrationInfoPage
{
    Q_OBJECT

public:
    OuraIntegrationInfo(std::shared_ptr<oura_integration::OuraIntegrationInfoController> controller,
                        std::function<void()> onClose,
                        QWidget *parent = nullptr);
};

} // namespace tavrolo::integrations
