#pragma once

#include "runtime/service_registry.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::query_widgets {

class ClockGraphWithQueryController;

/// What the clock graph widget's content shows.
enum class ClockGraphContent { Spinner, Error, Graph, NoData };

[[nodiscard]] ClockGraphContent clockGraphContent(bool isLoading, bool hasError, bool hasData);

/// The clock graph widget's content over the controller registered under the widget's id (the
/// renderer creates it first): a spinner while loading, the error text, the graph the builder
/// makes from the controller, or "No data to display.".
class ClockGraphWithQuery final : public QWidget
{
    Q_OBJECT

public:
    using Builder = std::function<QWidget *(ClockGraphWithQueryController &)>;

    ClockGraphWithQuery(const QString &widgetId,
                        Builder builder,
                        runtime::ServiceRegistry &registry,
                        QWidget *parent = nullptr);
    ~ClockGraphWithQuery() override;

    [[nodiscard]] ClockGraphContent content() const { return m_content; }

    [[nodiscard]] QWidget *shown() const { return m_shown; }

private:
    void rebuild();

    std::shared_ptr<ClockGraphWithQueryController> m_controller;
    Builder m_builder;
    ClockGraphContent m_content = ClockGraphContent::NoData;
    QWidget *m_shown = nullptr;
};

} // namespace tavrolo::query_widgets
