#pragma once

#include "runtime/runtime_fwd.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::dashboard_cards {
class QueryStatePages;
}

namespace tavrolo::planning_template_widget {

class TrainingSessionTemplateWithQueryController;

/// Makes the view of the controller's template once it has one.
using TemplateContentBuilder =
    std::function<QWidget *(const std::shared_ptr<TrainingSessionTemplateWithQueryController> &)>;

/// The body of a workout template widget: a spinner while its controller loads, the
/// controller's error text after a failure, "No template data available." without a template,
/// else what the builder makes. The controller lives in the registry under the widget's id.
class TrainingSessionTemplateWithQuery final : public QWidget
{
    Q_OBJECT

public:
    enum class Shown { Spinner, Error, NoData, Content };

    /// Throws when no template controller is registered under `widgetId`.
    TrainingSessionTemplateWithQuery(const QString &widgetId,
                                     TemplateContentBuilder builder,
                                     runtime::ServiceRegistry &registry,
                                     QWidget *parent = nullptr);
    ~TrainingSessionTemplateWithQuery() override;

    [[nodiscard]] Shown shown() const { return m_shown; }

    [[nodiscard]] QWidget *current() const;

private:
    void sync();
    void showText(Shown shown, const QString &text);

    std::shared_ptr<TrainingSessionTemplateWithQueryController> m_controller;
    TemplateContentBuilder m_builder;
    std::unique_ptr<dashboard_cards::QueryStatePages> m_pages;
    Shown m_shown = Shown::Spinner;
};

/// The dashboard tile's content: the template card in its compact tile form, inside the
/// tile's own card.
[[nodiscard]] TemplateContentBuilder dashboardTemplateCardBuilder(const QString &widgetId);

} // namespace tavrolo::planning_template_widget
