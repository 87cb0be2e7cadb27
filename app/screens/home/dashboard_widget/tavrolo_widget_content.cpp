/*
 * Builds the content view for one widget through the registry in the tile environment and carries
 * out the two requests such a view can make: enlarging the widget and opening a data point. The
 * constructor looks up the home page controller, hands both callbacks to the registry and puts the
 * returned view into a layout without margins. The enlarged tile is a TavroloWidgetWidget, which
 * in turn builds another content of this kind.
 */
#include "screens/home/dashboard_widget/tavrolo_widget_content.h"

#include "common/ui_util.h"
#include "navigation/mobile_navigation_helper.h"
#include "runtime/tasks.h"
#include "screens/home/dashboard_widget/tavrolo_widget_widget.h"
#include "screens/home/dashboard_widget/widget_content_registry.h"
#include "screens/home/ui/full_screen_dialog.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace tavrolo::home {

TavroloWidgetContentV2::TavroloWidgetContentV2(widget_spec::TavroloWidgetSpecV2 spec,
                                               bool isFullScreen,
                                               std::optional<QString> controllerTag,
                                               QWidget *parent,
                                               TileEnvironment environment)
    : QWidget(parent)
    , m_environment(std::move(environment))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    runtime::ServiceRegistry &registry = m_environment.services();
    HomePageController *home = findHomePageController(parent, registry);
    // The build arguments below dereference the controller, so without one the constructor ends
    // here, with an empty layout and a null m_content.
    if (!home)
        return;
    // Both callbacks hold a QPointer instead of a bare this, so a view calling one after this
    // widget is destroyed does nothing.
    WidgetContentCallbacks callbacks{
        .showFullScreen =
            [self = QPointer(this)](const widget_spec::TavroloWidgetSpecV2 &shown,
                                    QWidget *context) {
                if (self)
                    self->showFullScreen(shown, context);
            },
        .openSubDataPoint =
            [self = QPointer(this)](const widget_spec::TavroloWidgetSpecV2 &shown,
                                    const nlohmann::ordered_json &point) {
                if (self)
                    self->openSubDataPoint(shown, point);
            },
    };
    m_content = m_environment.contentViews().buildWidgetContent({.spec = spec,
                                                                 .callbacks = std::move(callbacks),
                                                                 .controllerTag = controllerTag,
                                                                 .homePageController = *home,
                                                                 .isFullScreen = isFullScreen,
                                                                 .registry = registry,
                                                                 .parent = this});
    if (m_content)
        layout->addWidget(m_content, 1);
}

void TavroloWidgetContentV2::showFullScreen(const widget_spec::TavroloWidgetSpecV2 &spec,
                                            QWidget *context)
{
    // The builder owns copies of the definition and the environment, so it does not depend on this
    // widget's life. Passing no tag makes the enlarged tile look for its controller under the
    // widget's id, where it can share one already registered there.
    const auto tile = [spec, environment = m_environment](QWidget *parent) -> QWidget * {
        return new TavroloWidgetWidget(spec, true, std::nullopt, parent, environment);
    };
    QWidget *from = context ? context : this;
    // The window's width decides, not the tile's: a small tile in a wide window still opens the
    // dialog.
    if (common::isMobileSize(from->window()->width())) {
        navigation::MobileNavigationHelper::to(
            new FullScreenDialog(tile), spec.title(), {.context = from});
        return;
    }
    showFullScreenDialog(from, tile);
}

void TavroloWidgetContentV2::openSubDataPoint(const widget_spec::TavroloWidgetSpecV2 &spec,
                                              const nlohmann::ordered_json &point)
{
    runtime::fireAndForget(
        openWidgetSubDataPointInDetail(
            spec, point, QPointer<QWidget>(this), m_environment.opening, m_environment.services()),
        QStringLiteral("opening a data point of widget ") + spec.id());
}

} // namespace tavrolo::home
