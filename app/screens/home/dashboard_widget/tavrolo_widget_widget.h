#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "screens/home/dashboard_widget/tavrolo_widget_content.h"
#include "screens/home/dashboard_widget/tile_environment.h"
#include "screens/home/dashboard_widget/widget_content_bindings.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavrolo::widget_controllers {
class AbstractTavroloWidgetController;
}

namespace tavrolo::home {

class WidgetTileNotifier;

/// One dashboard widget on screen: finds or makes the widget's query controller under the tag
/// (the widget's id when none is given), frames the content in a card with a title line when
/// the view wants them, and lets the content's scrolling hand over to the page. Building it
/// runs no query: a new controller starts its first fetch one loop turn later.
class TavroloWidgetWidget final : public QWidget
{
    Q_OBJECT

public:
    /// isFullScreen: shown enlarged outside a dashboard grid; controllerTag: a preview's own tag.
    TavroloWidgetWidget(widget_spec::TavroloWidgetSpecV2 spec,
                        bool isFullScreen,
                        std::optional<QString> controllerTag,
                        QWidget *parent = nullptr,
                        TileEnvironment environment = {});
    ~TavroloWidgetWidget() override;

    /// The parent's rebuild with new inputs; a definition equal by value changes nothing.
    void setInputs(widget_spec::TavroloWidgetSpecV2 spec,
                   bool isFullScreen,
                   std::optional<QString> controllerTag);

    [[nodiscard]] WidgetTileNotifier &notifier() const { return *m_notifier; }

    [[nodiscard]] const std::shared_ptr<widget_controllers::AbstractTavroloWidgetController> &
    controller() const
    {
        return m_controller;
    }

    [[nodiscard]] TileChrome chrome() const { return m_chrome; }

    /// The title line; null when the tile shows none.
    [[nodiscard]] QLabel *header() const { return m_header; }

    [[nodiscard]] TavroloWidgetContentV2 *content() const { return m_content; }

private:
    void rebuild();
    void syncHeader();

    bool m_isFullScreen;
    std::optional<QString> m_controllerTag;
    TileEnvironment m_environment;
    WidgetTileNotifier *m_notifier;
    std::shared_ptr<widget_controllers::AbstractTavroloWidgetController> m_controller;
    TileChrome m_chrome;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_frame;
    QPointer<QLabel> m_header;
    QPointer<TavroloWidgetContentV2> m_content;
};

} // namespace tavrolo::home
