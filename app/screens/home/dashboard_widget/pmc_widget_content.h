#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/home/dashboard_widget/content_body.h"
#include "screens/home/dashboard_widget/pmc_data.h"
#include "screens/home/dashboard_widget/pmc_presentation.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavrolo::home {

/// The training-load content of the performance widget: fitness, fatigue and form tiles, the
/// last 28 days of load with their trends, the projected form and the peak fitness. It loads
/// once, when it is made; a resize only lays the loaded data out again.
class PmcWidgetContent final : public QWidget
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<PmcLoadResult>()>;

    /// Loads from the registry's sample store.
    explicit PmcWidgetContent(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);
    PmcWidgetContent(Loader loader, QWidget *parent = nullptr);

    [[nodiscard]] bool isLoaded() const { return m_result.has_value(); }

    [[nodiscard]] const std::optional<PmcLoadResult> &result() const { return m_result; }

    /// The layout of the data on show; none while no data shows.
    [[nodiscard]] const std::optional<PmcLayout> &shownLayout() const { return m_shownLayout; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> runLoad();
    void showResult();
    [[nodiscard]] QWidget *buildContent(const PmcData &data, const PmcLayout &layout) const;

    Loader m_loader;
    ContentBody m_body;
    std::optional<PmcLoadResult> m_result;
    std::optional<PmcLayout> m_shownLayout;
};

} // namespace tavrolo::home
