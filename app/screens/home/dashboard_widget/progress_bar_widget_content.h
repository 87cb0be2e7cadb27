#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/runtime_fwd.h"
#include "screens/home/dashboard_widget/content_body.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace tavrolo::query_widgets {
class ProgressBarWidgetStateNotifier;
}

namespace tavrolo::home {

/// What a progress widget shows, by precedence.
enum class ProgressContent { Spinner, Error, NoData, Gauge, Bar };

[[nodiscard]] ProgressContent
progressContent(bool isLoading, bool hasError, bool hasData, bool circular);

/// A progress widget's content: a spinner, the error text, "No progress data available", a
/// gauge filling the card or a bar centred at its own size.
class ProgressBarWidgetContent final : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto noDataText = "No progress data available";

    ProgressBarWidgetContent(const widget_spec::TavroloWidgetSpecV2 &spec,
                             const std::optional<QString> &controllerTag,
                             runtime::ServiceRegistry &registry,
                             QWidget *parent = nullptr);
    ~ProgressBarWidgetContent() override;

    [[nodiscard]] ProgressContent shown() const { return m_shown; }

    [[nodiscard]] QWidget *body() const { return m_body.current(); }

private:
    void rebuild();
    /// The athlete's distances in miles.
    [[nodiscard]] bool usesImperialUnits() const;

    widget_spec::TavroloWidgetSpecV2 m_spec;
    runtime::ServiceRegistry &m_registry;
    std::unique_ptr<query_widgets::ProgressBarWidgetStateNotifier> m_notifier;
    ContentBody m_body;
    ProgressContent m_shown = ProgressContent::Spinner;
};

} // namespace tavrolo::home
