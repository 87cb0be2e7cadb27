#pragma once

#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QVBoxLayout;

namespace tavrolo::custom_metrics_ui {
class AddOrUpdateCustomMetricView;
}

namespace tavrolo::settings_ui {

class SettingsMetricsPageController;

/// Below this window width the custom metric page stacks the editor above the list.
inline constexpr int metricsPageWideWidth = 1500;

/// The settings' "Custom Metrics" page: the stored custom metrics with their delete, the editor
/// beside the list from 1500 px of window width on (above it below), and the empty state's
/// "Create metric", which opens the add sheet on narrower windows.
class SettingsCustomMetricsPage final : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsCustomMetricsPage(runtime::ServiceRegistry &registry,
                                       QWidget *parent = nullptr);
    ~SettingsCustomMetricsPage() override;

    /// "Add metric": the header action of the pushed page.
    [[nodiscard]] static std::vector<QWidget *> navigationActions(QWidget *page);

    [[nodiscard]] bool isWide() const;

    /// The open editor; null while it is closed.
    [[nodiscard]] custom_metrics_ui::AddOrUpdateCustomMetricView *editor() const
    {
        return m_editor;
    }

    /// The empty state's button: the sheet on narrow windows, the editor on wide ones.
    void createMetric();

    /// The sheet with a new metric's editor.
    static QCoro::Task<void> openAddSheet(QPointer<QWidget> context);

private:
    void rebuild();
    void syncList();
    void syncEditor();

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<SettingsMetricsPageController> m_controller;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_content;
    QVBoxLayout *m_listHolder = nullptr;
    QBoxLayout *m_editorParent = nullptr;
    QWidget *m_editorPanel = nullptr;
    custom_metrics_ui::AddOrUpdateCustomMetricView *m_editor = nullptr;
    std::optional<QString> m_editorKey;
    std::optional<bool> m_builtWide;
};

} // namespace tavrolo::settings_ui
