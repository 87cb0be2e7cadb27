#pragma once

#include "common/result.h"
#include "features/dashboard/dashboard.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::dashboard {
class AbstractDashboardRepository;
}

namespace tavrolo::home {

struct AddWidgetFailure
{
    enum class Kind {
        /// Not a version-2 widget, or refused by the definition reader.
        Format,
        DashboardNotFound,
    };

    Kind kind = Kind::Format;
    QString message;
};

/// Adds a widget given as JSON (a widget map, or a map holding it under "answer") below all
/// widgets of the named dashboard: through the home page when it shows that dashboard (then
/// saved), else straight into the stored dashboard.
class AddWidgetToDashboardUseCase final
{
public:
    struct Hooks
    {
        std::function<std::optional<dashboard::Dashboard>()> selectedDashboard;
        std::function<QCoro::Task<widget_spec::TavroloWidgetSpecV2>(
            widget_spec::TavroloWidgetSpecV2)>
            addWidget;
        std::function<QCoro::Task<void>()> saveDashboard;
    };

    AddWidgetToDashboardUseCase(std::shared_ptr<dashboard::AbstractDashboardRepository> repository,
                                Hooks hooks);

    /// Storage errors of the direct store are thrown to the caller.
    QCoro::Task<common::Result<widget_spec::TavroloWidgetSpecV2, AddWidgetFailure>>
    call(nlohmann::ordered_json payload, QString dashboardName);

private:
    std::shared_ptr<dashboard::AbstractDashboardRepository> m_repository;
    std::shared_ptr<Hooks> m_hooks;
};

} // namespace tavrolo::home
