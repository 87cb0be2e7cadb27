#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/runtime_fwd.h"
#include "screens/home/dashboard_widget/widget_content_callbacks.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace tavrolo::home {

class HomePageController;

/// What a content view is built from.
struct WidgetContentInputs
{
    const widget_spec::TavroloWidgetSpecV2 &spec;
    WidgetContentCallbacks callbacks;
    std::optional<QString> controllerTag;
    HomePageController &homePageController;
    bool isFullScreen = false;
    runtime::ServiceRegistry &registry;
    /// Where the content goes. A content built under it is not moved there afterwards: a move
    /// under the application's style sheet restyles every widget of the moved subtree.
    QWidget *parent = nullptr;
};

using WidgetContentFactory = std::function<QWidget *(const WidgetContentInputs &)>;

/// One content view factory per presentation view. The query-driven views are in from the
/// start; the other views' owners register theirs, and a view without one shows nothing.
class WidgetContentRegistry final
{
public:
    /// With the query-driven views.
    WidgetContentRegistry();

    /// The application's table.
    [[nodiscard]] static WidgetContentRegistry &instance();

    /// Replaces the view's factory; an empty one removes it.
    void registerContent(widget_spec::WidgetView view, WidgetContentFactory factory);

    [[nodiscard]] bool hasContent(widget_spec::WidgetView view) const;

    /// Whether a widget of the view shows anything: its factory is there and so is the source
    /// it draws from (the recent night's card, the readiness scores). The editor offers only
    /// such views.
    [[nodiscard]] bool canRender(widget_spec::WidgetView view,
                                 runtime::ServiceRegistry &registry) const;

    /// The content view of the widget's view, or null when none is registered.
    [[nodiscard]] QWidget *buildWidgetContent(const WidgetContentInputs &inputs) const;

private:
    std::array<WidgetContentFactory, 16> m_factories;
};

} // namespace tavrolo::home
