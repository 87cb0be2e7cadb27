#pragma once

#include "features/custom_metrics/custom_metric.h"
#include "runtime/runtime_fwd.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tavrolo::custom_metrics_ui {

enum class CustomMetricView { list, add, manualInput, manualInputsList };

/// "CustomMetricView." and the case name.
[[nodiscard]] QString customMetricViewText(CustomMetricView view);

/// The custom metric dialog: the list of the registered notifier's metrics, the editor, and
/// the manual value form and value list of one metric, one at a time. As a desktop dialog it
/// has a header whose button switches between the list and the editor.
class CustommetricListDialog final : public QWidget
{
    Q_OBJECT

public:
    explicit CustommetricListDialog(bool isDialog, QWidget *parent = nullptr);

    [[nodiscard]] CustomMetricView view() const { return m_view; }

    [[nodiscard]] const std::optional<custom_metrics::CustomMetric> &selected() const
    {
        return m_selected;
    }

    void showView(CustomMetricView view, std::optional<custom_metrics::CustomMetric> selected);

private:
    void rebuild();
    void rebuildHeader();
    [[nodiscard]] QWidget *content();
    void closeRoute();

    bool m_isDialog;
    CustomMetricView m_view = CustomMetricView::list;
    std::optional<custom_metrics::CustomMetric> m_selected;
    QVBoxLayout *m_column;
    QVBoxLayout *m_header = nullptr;
    QVBoxLayout *m_body = nullptr;
};

/// Opens the dialog: a page sheet titled "Custom metrics" on phone-size windows, the desktop
/// dialog elsewhere. Completes when it closes.
QCoro::Task<void> showCustomMetricsListDialog(QWidget *context);

/// The palette's "Custom metrics" and the day menu's "Custom metric manual input".
void registerCustomMetricDialogs(runtime::ServiceRegistry &registry);

} // namespace tavrolo::custom_metrics_ui
