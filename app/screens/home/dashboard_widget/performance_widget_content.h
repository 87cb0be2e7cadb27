#pragma once

#include "core/widget_spec/performance_management_presentation.h"
#include "screens/home/dashboard_widget/widget_content_registry.h"

#include <QWidget>

#include <utility>
#include <vector>

namespace tavrolo::home {

/// The "performanceManagement" widget: the power curves or rankings in the power mode, the
/// training load in every other mode.
class PerformanceWidgetContent final : public QWidget
{
    Q_OBJECT

public:
    PerformanceWidgetContent(const widget_spec::TavroloWidgetSpecV2 &spec,
                             runtime::ServiceRegistry &registry,
                             QWidget *parent = nullptr);

    /// A new definition: another mode replaces the pane; the power pane takes the new sport,
    /// view and unit; the training load keeps what it loaded.
    void setSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

    [[nodiscard]] QWidget *pane() const { return m_pane; }

private:
    void showPane();

    runtime::ServiceRegistry &m_registry;
    widget_spec::PerformanceManagementPresentation m_presentation;
    QWidget *m_pane = nullptr;
};

/// The content factory of the performance widget.
[[nodiscard]] std::vector<std::pair<widget_spec::WidgetView, WidgetContentFactory>>
performanceWidgetContents();

} // namespace tavrolo::home
