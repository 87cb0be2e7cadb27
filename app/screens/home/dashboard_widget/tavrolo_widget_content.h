#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "screens/home/dashboard_widget/tile_environment.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace tavrolo::home {

/// The view that draws one widget's data, chosen by its presentation view from the content
/// registry; empty without a home page controller or a registered view. It opens the widget
/// full screen and the entities behind its data points for the content views.
class TavroloWidgetContentV2 final : public QWidget
{
    Q_OBJECT

public:
    /// parent: where the home page controller is looked for first.
    TavroloWidgetContentV2(widget_spec::TavroloWidgetSpecV2 spec,
                           bool isFullScreen,
                           std::optional<QString> controllerTag,
                           QWidget *parent = nullptr,
                           TileEnvironment environment = {});

    /// The content view; null when nothing is shown.
    [[nodiscard]] QWidget *content() const { return m_content; }

    void showFullScreen(const widget_spec::TavroloWidgetSpecV2 &spec, QWidget *context);
    void openSubDataPoint(const widget_spec::TavroloWidgetSpecV2 &spec,
                          const nlohmann::ordered_json &point);

private:
    TileEnvironment m_environment;
    QPointer<QWidget> m_content;
};

} // namespace tavrolo::home
